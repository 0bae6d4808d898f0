#pragma once
// Each layer's test program defines this: it registers the types of the layers it links, before
// any test runs.

namespace Test {

void RegisterTypes();

}  // namespace Test
