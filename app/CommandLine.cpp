/*
 * Declares the program's options with CLI11 and turns the arguments into either a filled
 * CommandLine or an exit code. Values that need a check of their own, or whose absence matters,
 * are parsed into locals first and moved into the result afterwards.
 */
#include "app/CommandLine.h"

#include <CLI/CLI.hpp>
#include <sstream>

namespace qf::app {
namespace {

// "0,44,0,34" gives a top of 44 and a bottom of 34; "0,44,0" and "0,44,0,34x" give nothing.
std::optional<SafeAreaInsets> ParseSafeArea(const std::string& text) {
    SafeAreaInsets insets;
    char c1 = 0, c2 = 0, c3 = 0;
    std::istringstream stream(text);
    stream >> insets.Left >> c1 >> insets.Top >> c2 >> insets.Right >> c3 >> insets.Bottom;
    // Skipping blanks before the end test allows trailing spaces but no other leftover text.
    if (!stream || c1 != ',' || c2 != ',' || c3 != ',' || !(stream >> std::ws).eof()) return std::nullopt;
    if (insets.Left < 0 || insets.Top < 0 || insets.Right < 0 || insets.Bottom < 0) return std::nullopt;
    return insets;
}

}  // namespace

ParseResult ParseCommandLine(int argc, char** argv) {
    CLI::App cli{"Quiet Floors: a stealth shooter", "quiet-floors"};
    cli.set_version_flag("--version", QF_VERSION);
    cli.footer(
        "Content comes from QF_CONTENT_DIR when set, else from content/ beside the binary, else from the "
        "source tree.");

    CommandLine options;
    int frames = 0;
    unsigned seed = 0;
    std::string safeArea;
    cli.add_flag("--headless", options.Headless, "Run without a window");
    auto* framesOption =
        cli.add_option("--frames", frames, "Run N frames, then exit")->check(CLI::PositiveNumber);
    cli.add_option("--fixed-dt", options.FixedDeltaTime, "Seconds per frame of a headless --frames run")
        ->check(CLI::Range(1e-4, 1.0));
    cli.add_option("--data-dir", options.DataDir, "Folder of the savegame and preferences");
    cli.add_option("--backend-dir", options.BackendDir, "Folder of the local backend");
    cli.add_flag("--autoplay", options.Autoplay, "Let the built-in bot play");
    cli.add_option("--screenshot", options.ScreenshotFile, "Write a PNG of the last frame");
    auto* seedOption = cli.add_option("--seed", seed, "Seed of all randomness");
    cli.add_option("--safe-area", safeArea, "Safe-area insets in pixels: L,T,R,B");

    try {
        cli.parse(argc, argv);
        if (!safeArea.empty()) {
            options.SafeArea = ParseSafeArea(safeArea);
            if (!options.SafeArea) {
                // Thrown inside the try block, so a bad inset list ends the same way as the
                // parser's own errors.
                throw CLI::ValidationError("--safe-area", "expected four non-negative numbers L,T,R,B");
            }
        }
    } catch (const CLI::ParseError& error) {
        // Prints the message and gives 0 for help and version, so the usage below follows real
        // errors only.
        int code = cli.exit(error);
        if (code != 0 && error.get_name() != "CallForHelp") std::cerr << cli.help();
        return {std::nullopt, code};
    }
    // Copied only when the option was given, which keeps --seed 0 apart from no seed at all.
    if (*framesOption) options.Frames = frames;
    if (*seedOption) options.Seed = seed;
    return {options, 0};
}

}  // namespace qf::app
