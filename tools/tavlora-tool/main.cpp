// tavlora-tool: small helpers for people who run or debug a content server.
#include "ContainerCommand.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr const char* kUsage = "Usage: tavlora-tool <command> ...\n"
                               "\n"
                               "Commands:\n"
                               "  container open   open a video-source container and print its plaintext\n"
                               "  container seal   seal a plaintext into a video-source container\n"
                               "\n"
                               "Run 'tavlora-tool container --help' for the options.\n";

} // namespace

int main(int argc, char** argv)
{
    // Drops the program name, so the first element is the command. The vector owns the strings
    // that the span passed on below only views, and it lives until main returns.
    const std::vector<std::string> args(argv + 1, argv + argc);
    // Usage printed for a missing command goes to standard error with status 2; when asked for, it
    // goes to standard output with status 0.
    if (args.empty()) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    if (args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
        std::fputs(kUsage, stdout);
        return 0;
    }
    // For "container open x" the callee receives just "open" and "x".
    if (args[0] == "container")
        return tool::runContainerCommand(std::span<const std::string>(args).subspan(1));
    std::fprintf(stderr, "tavlora-tool: unknown command '%s'\n\n%s", args[0].c_str(), kUsage);
    return 2;
}
