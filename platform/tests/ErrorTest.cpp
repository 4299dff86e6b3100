#include "platform/Error.h"

#include "platform/File.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <stdexcept>
#include <string>
#include <vector>

using namespace Zel;

namespace {

std::vector<std::string>& Logged()
{
    static std::vector<std::string> texts;
    return texts;
}

void Keep(LogLevel level, const std::string& text)
{
    Logged().push_back((level == LogLevel::error ? "E " : "W ") + text);
}

Error Caught(const std::exception& e, const std::string& context, ErrorCode code = ErrorCode::unknown,
             const std::string& file = {})
{
    try {
        ThrowWithContext(e, context, code, file);
    } catch (const Error& passed) {
        return passed;
    }
    return Error(ErrorCode::unknown, "", "nothing thrown");
}

}  // namespace

// Every error reads as code, file and text, whatever its class; context keeps them.
TEST(Error, CodeFileAndTextOfEveryErrorPassOnWithContext)
{
    const FileException missing(FileException::fileNotFound, ENOENT, "/data/a.db", "Open failed for \"/data/a.db\"");
    const FileException full(FileException::diskFull, ENOSPC, "/data/b.db", "Write failed");
    const Error format(ErrorCode::format, "c.xml", "c.xml: no root element");
    const std::runtime_error plain("bad number");
    struct Case {
        const std::exception* e;
        ErrorCode code;
        std::string file;
    } cases[] = {
        {&missing, ErrorCode::not_found, "/data/a.db"},
        {&full, ErrorCode::io, "/data/b.db"},
        {&format, ErrorCode::format, "c.xml"},
        {&plain, ErrorCode::unknown, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.e->what());
        EXPECT_EQ(CodeOf(*c.e), c.code);
        EXPECT_EQ(FileOf(*c.e), c.file);
        const Error passed = Caught(*c.e, "Loading the template");
        EXPECT_EQ(passed.Code(), c.code);
        EXPECT_EQ(passed.FilePath(), c.file);
        EXPECT_EQ(std::string(passed.what()), std::string("Loading the template: ") + c.e->what());
    }
    // What the error does not know comes from the caller.
    const Error filled = Caught(plain, "Reading d.txt", ErrorCode::format, "d.txt");
    EXPECT_EQ(filled.Code(), ErrorCode::format);
    EXPECT_EQ(filled.FilePath(), "d.txt");
    EXPECT_EQ(std::string(ErrorCodeName(ErrorCode::access_denied)), "access denied");
}

TEST(Error, HandledErrorsGoToTheSink)
{
    Logged().clear();
    const ErrorSink previous = SetErrorSink(&Keep);
    LogHandledError(LogLevel::warning, "The icon cannot be made", std::runtime_error("no symbol file"));
    LogHandledError(LogLevel::error, "Pending writes lost");
    EXPECT_EQ(SetErrorSink(previous), &Keep);
    EXPECT_EQ(Logged(),
              (std::vector<std::string>{"W The icon cannot be made: no symbol file", "E Pending writes lost"}));
}
