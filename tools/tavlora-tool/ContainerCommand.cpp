/*
 * Turns bytes from a file or standard input into a container protected by a pass phrase, or opens
 * such a container, and writes the result to standard output. Arguments are first gathered into
 * one options value; the action and the pass phrase are settled before any input is read. The
 * whole input is then held in memory and handed to the opening or the sealing function, and fixed
 * salts and IV are decoded only once sealing starts. Messages go to standard error, so they never
 * mix with the output bytes, and the exit status is passed back up to the caller.
 */
#include "ContainerCommand.h"

#include "Io.h"

#include "episode/container/Base64.h"
#include "episode/container/Container.h"

#include <openssl/crypto.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <unistd.h>

namespace tool {

namespace {

constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

constexpr const char* kUsage
    = "Usage:\n"
      "  tavlora-tool container open --passphrase P [--base64] [FILE]\n"
      "  tavlora-tool container seal --passphrase P [--version 2|3] [--base64]\n"
      "                              [--enc-salt HEX --hmac-salt HEX --iv HEX] [FILE]\n"
      "\n"
      "Reads FILE, or standard input when FILE is missing or '-', and writes to standard output.\n"
      "\n"
      "  --passphrase P   the pass phrase shared with the content server; when absent it is read\n"
      "                   from TAVLORA_PASSPHRASE, which keeps it out of the process list\n"
      "  --base64         open: the input is the server's Base64 answer text (strict: one unbroken\n"
      "                   run, no line break at the end); seal: write Base64 text instead of bytes\n"
      "  --version 2|3    container version to seal (default 3)\n"
      "  --enc-salt HEX   fixed 8-byte encryption salt (16 hex digits), for reproducible output\n"
      "  --hmac-salt HEX  fixed 8-byte HMAC salt (16 hex digits)\n"
      "  --iv HEX         fixed 16-byte IV (32 hex digits); give all three or none\n"
      "\n"
      "On failure the error code and description go to standard error and the exit status is 1\n"
      "(2 for a usage error).\n";

// The optional members tell an option that was not given from one given with an empty value. An
// empty file name stands for standard input, and an empty action means that none was named.
struct Options {
    std::string action;
    std::optional<std::string> passphrase;
    bool base64 = false;
    int version = 3;
    std::optional<std::string> encSalt;
    std::optional<std::string> hmacSalt;
    std::optional<std::string> iv;
    std::string file;
    bool help = false;
};

int usageError(const std::string& message)
{
    std::fprintf(stderr, "tavlora-tool container: %s\nRun 'tavlora-tool container --help' for the options.\n",
        message.c_str());
    return kExitUsage;
}

int failure(const std::string& message)
{
    std::fprintf(stderr, "tavlora-tool container: %s\n", message.c_str());
    return kExitFailure;
}

// Fills options from args; returns an error message, or an empty string when all is well.
std::string parse(std::span<const std::string> args, Options& options)
{
    bool fileSeen = false;
    // The index also moves inside the value lambda, when an option takes the next argument as its
    // value.
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Accepts both spellings: "--iv=00ff" yields "00ff", and "--iv" followed by "00ff" yields
        // the same and skips that argument. With "=" the value may be empty. The next argument is
        // taken as it stands, even when it begins with a dash. Only a bare option at the very end
        // has no value.
        auto value = [&](const std::string& name) -> std::optional<std::string> {
            const std::string prefix = name + "=";
            if (arg.rfind(prefix, 0) == 0)
                return arg.substr(prefix.size());
            if (arg == name && i + 1 < args.size())
                return args[++i];
            return std::nullopt;
        };
        // Matching the whole name or the name plus "=" keeps a longer word such as "--ivory" from
        // passing as "--iv"; it ends up as an unknown option.
        auto is = [&](const std::string& name) { return arg == name || arg.rfind(name + "=", 0) == 0; };

        if (arg == "--help" || arg == "-h") {
            options.help = true;
        } else if (arg == "--base64") {
            options.base64 = true;
        } else if (is("--passphrase")) {
            if (!(options.passphrase = value("--passphrase")))
                return "--passphrase needs a value";
        } else if (is("--version")) {
            const auto v = value("--version");
            // An empty optional equals neither string, so a missing value gets the same message as
            // a wrong one.
            if (v == "2" || v == "3")
                options.version = *v == "2" ? 2 : 3;
            else
                return "--version must be 2 or 3";
        } else if (is("--enc-salt")) {
            if (!(options.encSalt = value("--enc-salt")))
                return "--enc-salt needs a value";
        } else if (is("--hmac-salt")) {
            if (!(options.hmacSalt = value("--hmac-salt")))
                return "--hmac-salt needs a value";
        } else if (is("--iv")) {
            if (!(options.iv = value("--iv")))
                return "--iv needs a value";
        } else if (arg.size() > 1 && arg[0] == '-') {
            // The size test lets a lone "-" through as a positional argument, where it can name
            // standard input.
            return "unknown option '" + arg + "'";
        } else if (options.action.empty()) {
            options.action = arg;
        } else if (!fileSeen) {
            // A separate flag records that a file was given, because an empty argument is a legal
            // way to ask for standard input and would leave the name empty.
            options.file = arg;
            fileSeen = true;
        } else {
            return "only one FILE may be given";
        }
    }
    return {};
}

// The command line wins over the environment, even with an empty pass phrase, whereas an empty
// environment variable counts as not set.
std::optional<std::string> passphraseFrom(const Options& options)
{
    if (options.passphrase)
        return options.passphrase;
    const char* fromEnvironment = std::getenv("TAVLORA_PASSPHRASE");
    if (fromEnvironment && *fromEnvironment)
        return std::string(fromEnvironment);
    return std::nullopt;
}

int openContainer(const Options& options, const std::string& passphrase, const container::Bytes& input)
{
    container::Bytes decoded;
    // The span owns nothing: it views either the input or the decoded buffer, so both have to live
    // until the container has been opened.
    std::span<const std::uint8_t> data = input;
    if (options.base64) {
        auto bytes = container::base64DecodeStrict(
            std::string_view(reinterpret_cast<const char*>(input.data()), input.size()));
        if (!bytes)
            return failure("the input is not strict Base64 (one unbroken run; no blanks or line breaks)");
        decoded = std::move(*bytes);
        data = decoded;
    }
    const container::OpenResult result = container::open(data, passphrase);
    // Success is told by the presence of a plaintext and not by its length, so an empty plaintext
    // is still written and ends with status 0.
    if (!result.plaintext) {
        std::fprintf(stderr, "tavlora-tool container: error %d: %s\n", result.error.code,
            result.error.description.c_str());
        return kExitFailure;
    }
    return writeOutput(*result.plaintext) ? 0 : failure("cannot write the output");
}

int sealContainer(const Options& options, const std::string& passphrase, const container::Bytes& input)
{
    // Counts how many of the three fixed values were given: 0 leaves them to the container code, 3
    // uses them, and 1 or 2 is refused as a usage error.
    const int fixedCount
        = int(options.encSalt.has_value()) + int(options.hmacSalt.has_value()) + int(options.iv.has_value());
    container::Bytes sealed;
    if (fixedCount == 0) {
        sealed = container::seal(input, passphrase, options.version);
    } else {
        if (fixedCount != 3)
            return usageError("--enc-salt, --hmac-salt and --iv go together");
        const auto encSalt = parseHex(*options.encSalt);
        const auto hmacSalt = parseHex(*options.hmacSalt);
        const auto iv = parseHex(*options.iv);
        // The presence test comes before each size test, since text that is not valid hex gives no
        // bytes to measure. Sixteen digits decode to 8 bytes, two digits each.
        if (!encSalt || encSalt->size() != 8 || !hmacSalt || hmacSalt->size() != 8)
            return usageError("each salt must be 16 hex digits (8 bytes)");
        if (!iv || iv->size() != 16)
            return usageError("the IV must be 32 hex digits (16 bytes)");
        // Both salts have the same length, so the size checks above would not notice the two being
        // swapped here.
        sealed = container::sealWith(input, passphrase, options.version, *encSalt, *hmacSalt, *iv);
    }
    if (!options.base64)
        return writeOutput(sealed) ? 0 : failure("cannot write the output");

    std::string text = container::base64Encode(sealed);
    // A line break only for a person reading a terminal: piped output stays exactly what a
    // server would send, which the strict decoder requires.
    if (isatty(STDOUT_FILENO))
        text += '\n';
    // Taken only after the possible line break is added, because growing the string can move its
    // storage and leave an earlier span dangling.
    const std::span<const std::uint8_t> bytes(
        reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    return writeOutput(bytes) ? 0 : failure("cannot write the output");
}

} // namespace

int runContainerCommand(std::span<const std::string> args)
{
    Options options;
    if (const std::string error = parse(args, options); !error.empty())
        return usageError(error);
    // Help is answered before the action and pass phrase are checked, so it works with neither,
    // but a parse error anywhere in the arguments comes first.
    if (options.help) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (options.action != "open" && options.action != "seal")
        return usageError(
            options.action.empty() ? "say 'open' or 'seal'" : "unknown action '" + options.action + "'");
    if (options.action == "open" && (options.encSalt || options.hmacSalt || options.iv))
        return usageError("--enc-salt, --hmac-salt and --iv are for seal");

    // Looked up before the input is read, so a missing pass phrase is reported at once instead of
    // after waiting on standard input.
    std::optional<std::string> passphrase = passphraseFrom(options);
    if (!passphrase)
        return usageError("no pass phrase: give --passphrase or set TAVLORA_PASSPHRASE");

    auto input = readInput(options.file);
    if (!input)
        return failure("cannot read '" + (options.file.empty() ? std::string("-") : options.file) + "'");

    const int status = options.action == "open" ? openContainer(options, *passphrase, *input)
                                                : sealContainer(options, *passphrase, *input);
    OPENSSL_cleanse(passphrase->data(), passphrase->size());
    return status;
}

} // namespace tool
