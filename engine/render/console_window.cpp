/*
 * Draws the log console as an ImGui panel over the top of the screen and routes SDL events to it.
 * The text and the open state belong to the current LogConsole; the window keeps only the line
 * being typed and some focus and scroll state. Events go through HandleEvent, whose answer tells
 * whether the console used them up, and Draw builds and renders a whole ImGui frame while the
 * console is open. ImGui's context and backends live exactly as long as the window object.
 */
#include "engine/render/console_window.h"

#include <SDL.h>
#include <imgui.h>
#include <imgui_stdlib.h>

#include <filesystem>

#include "backends/imgui_impl_opengl3.h"
#include "backends/imgui_impl_sdl.h"
#include "engine/platform/log_console.h"

namespace Engine {

namespace {

constexpr const char* kFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";
constexpr float kFontPixels = 18;
constexpr float kHeightShare = 0.45f;  // of the screen, from the top

ImVec4 ColorOf(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return {0.85f, 0.88f, 0.92f, 1};
        case LogLevel::Warning:
            return {1.0f, 0.82f, 0.3f, 1};
        default:
            return {1.0f, 0.42f, 0.38f, 1};
    }
}

// Clears the buffer through ImGui's own calls, which keep its length and cursor right; the cursor
// ends after the new text.
void Replace(ImGuiInputTextCallbackData* data, const std::string& text) {
    data->DeleteChars(0, data->BufTextLen);
    data->InsertChars(0, text.c_str());
}

// ImGui calls this while the input line is edited: Tab asks for completion, and the Up and Down
// arrows step through the history by -1 and 1.
int OnLineEdit(ImGuiInputTextCallbackData* data) {
    LogConsole* console = LogConsole::Current();
    if (!console) return 0;
    if (data->EventFlag == ImGuiInputTextFlags_CallbackCompletion)
        Replace(data, console->Complete(std::string_view(data->Buf, data->BufTextLen)));
    if (data->EventFlag == ImGuiInputTextFlags_CallbackHistory)
        Replace(data, console->BrowseHistory(data->EventKey == ImGuiKey_UpArrow ? -1 : 1));
    return 0;
}

bool IsMouseEvent(Uint32 type) {
    return type == SDL_MOUSEBUTTONDOWN || type == SDL_MOUSEBUTTONUP || type == SDL_MOUSEMOTION ||
           type == SDL_MOUSEWHEEL;
}

}  // namespace

// The context must exist before the style, fonts or backends are touched, and the OpenGL context
// must outlive this object because the destructor releases the renderer.
ConsoleWindow::ConsoleWindow(SDL_Window* window, void* glContext) {
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // no layout files in the working folder
    io.LogFilename = nullptr;
    // ImGui asserts on a font file it cannot load, so without this file its built-in font is used.
    if (std::filesystem::exists(kFontFile)) io.Fonts->AddFontFromFileTTF(kFontFile, kFontPixels);
    ImGui::StyleColorsDark();
    ImGui::GetStyle().Colors[ImGuiCol_WindowBg].w = 0.88f;
    ImGui_ImplSDL2_InitForOpenGL(window, glContext);
    ImGui_ImplOpenGL3_Init("#version 330 core");
}

// The backends go before the context, as they keep their state with it.
ConsoleWindow::~ConsoleWindow() {
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
}

bool ConsoleWindow::HandleEvent(const SDL_Event& event, KeyCode key) {
    LogConsole* console = LogConsole::Current();
    if (!console) return false;
    // Tested before the open check, since this key must also work while the console is closed.
    if (event.type == SDL_KEYDOWN && key == console->toggleKey && key != KeyCode::None) {
        // A held key sends repeats; they are used up without toggling, or the console would
        // flicker open and shut.
        if (!event.key.repeat) {
            console->Toggle();
            focusInput_ = console->IsOpen();
            // SDL reports the typed character as a separate text event after the key press.
            // Dropping it keeps the toggle key's character out of the input line.
            swallowToggleText_ = true;
        }
        return true;
    }
    if (event.type == SDL_TEXTINPUT && swallowToggleText_) {
        swallowToggleText_ = false;
        return true;
    }
    if (!console->IsOpen()) return false;
    ImGui_ImplSDL2_ProcessEvent(&event);
    // Key releases still reach the game, so no key stays held down behind the console.
    if (event.type == SDL_KEYDOWN || event.type == SDL_TEXTINPUT) return true;
    // Mouse events are kept from the game only while ImGui wants them, so clicks below the panel
    // still reach it.
    return IsMouseEvent(event.type) && ImGui::GetIO().WantCaptureMouse;
}

void ConsoleWindow::Draw() {
    LogConsole* console = LogConsole::Current();
    if (!console || !console->IsOpen()) return;
    // Both backends must start their frame before ImGui does: the SDL one supplies the display
    // size and input used below.
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    const ImVec2 display = ImGui::GetIO().DisplaySize;
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(ImVec2(display.x, display.y * kHeightShare));
    const ImGuiWindowFlags flags = ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoResize |
                                   ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoSavedSettings;
    if (ImGui::Begin("Console", nullptr, flags)) {
        // Height kept free under the log for the separator and input line; the negative child
        // height means "all but this much".
        const float footer = ImGui::GetFrameHeightWithSpacing() + ImGui::GetStyle().ItemSpacing.y;
        ImGui::BeginChild("Log", ImVec2(0, -footer), false, ImGuiWindowFlags_HorizontalScrollbar);
        for (const LogConsole::Line& line : console->lines()) {
            ImGui::PushStyleColor(ImGuiCol_Text, ColorOf(line.level));
            // Passed through "%s" so that a percent sign in a log line is not read as a format.
            ImGui::TextWrapped("%s", line.text.c_str());
            ImGui::PopStyleColor();
        }
        // Follow the newest line, as a terminal does.
        if (console->lines().size() != linesShown_) ImGui::SetScrollHereY(1.0f);
        linesShown_ = console->lines().size();
        ImGui::EndChild();
        ImGui::Separator();
        ImGui::PushItemWidth(-1);
        const ImGuiInputTextFlags lineFlags = ImGuiInputTextFlags_EnterReturnsTrue |
                                              ImGuiInputTextFlags_CallbackCompletion |
                                              ImGuiInputTextFlags_CallbackHistory;
        if (ImGui::InputText("##line", &input_, lineFlags, OnLineEdit)) {
            // The line is taken out and the field emptied before Submit runs the text.
            const std::string line = std::move(input_);
            input_.clear();
            console->Submit(line);
            // Enter takes the focus from the field, so it is asked for again to let the next
            // command be typed.
            focusInput_ = true;
        }
        ImGui::PopItemWidth();
        ImGui::SetItemDefaultFocus();
        if (focusInput_) {
            // -1 names the item just submitted, the input line.
            ImGui::SetKeyboardFocusHere(-1);
            focusInput_ = false;
        }
    }
    // End is due even when Begin answers false, so it stands outside the if.
    ImGui::End();
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

}  // namespace Engine
