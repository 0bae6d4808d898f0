#pragma once
// The asset folder's level templates, checked before a run that races them.

namespace Racer {

// Whether "Levels/Level<number>" loads from the asset folder; when not, says so on stderr.
bool LevelExists(int number);

}  // namespace Racer
