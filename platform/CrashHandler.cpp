/*
 * Writes a text log when the process gets a fatal signal or an exception goes uncaught. Install
 * stores folder, names and system facts in fixed global buffers and registers Handler, so that
 * little is left to find out during the crash. Handler claims g_state and calls WriteCrashLog,
 * which sends its text through the Put functions into g_buffer, emptied by Flush. TerminateHandler
 * saves the exception's text and aborts, so exceptions reach the same Handler as SIGABRT. The
 * helpers on the crash path use static or stack buffers, because the heap may be damaged by then.
 */
#include "platform/CrashHandler.h"

#include "platform/Folders.h"
#include "platform/SystemInfo.h"
#include "tamsora/Version.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <exception>
#include <execinfo.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <sys/wait.h>
#include <ucontext.h>
#include <unistd.h>

namespace {

// --- State prepared at installation ------------------------------------------

constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
// A stack overflow leaves no room on the normal stack, so the handler needs its own. Large buffers
// such as g_maps must stay static, as they would not fit into these 64 KiB.
constexpr std::size_t kAltStackSize = 64 * 1024;

// Leaves 0 only through a compare-exchange and never returns to it, so one thread writes and a
// process leaves at most one log.
std::atomic<int> g_state{0};  // 0 armed, 1 writing, 2 written
char g_folder[2048];
char g_programName[256];
char g_programPath[2048];
char g_osName[256];
char g_osVersion[128];
// Seconds east of UTC, taken once in Install. A later change to or from summer time is not
// followed.
long g_gmtOffset = 0;
long g_processors = 0;
std::atomic<bool> g_cppException{false};
char g_cppWhat[1024];

// --- Output through a fixed buffer, with write(2) only -------------------------

int g_fd = -1;
char g_buffer[8192];
std::size_t g_pending = 0;
// Flushing above 7168 of the 8192 bytes keeps 1 KiB free, so short texts rarely hit the
// full-buffer test inside PutN.
constexpr std::size_t kFlushAt = 7168;

// Continues after partial writes. When a write fails, the pending text is dropped, so the buffer
// is free again and the rest of the log can still be tried.
void Flush()
{
    std::size_t done = 0;
    while (done < g_pending && g_fd >= 0) {
        const ssize_t n = ::write(g_fd, g_buffer + done, g_pending - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    g_pending = 0;
}

void PutN(const char* text, std::size_t n)
{
    for (std::size_t i = 0; i < n; ++i) {
        if (g_pending >= sizeof g_buffer)
            Flush();
        g_buffer[g_pending++] = text[i];
    }
    if (g_pending > kFlushAt)
        Flush();
}

void Put(const char* text) { PutN(text, std::strlen(text)); }

// Digits are collected from the lowest up and then put out in reverse. The width is a minimum
// filled with zeros: 0x1a with width 4 gives 001a, while a longer value is not cut.
void PutHex(uint64_t value, int width)
{
    char digits[17];
    int n = 0;
    do {
        digits[n++] = "0123456789abcdef"[value & 15];
        value >>= 4;
    } while (value != 0 && n < 16);
    for (int i = n; i < width; ++i)
        PutN("0", 1);
    while (n > 0)
        PutN(&digits[--n], 1);
}

void PutDec(int64_t value, int width = 0, char pad = ' ')
{
    char digits[24];
    int n = 0;
    const bool negative = value < 0;
    // Negating as unsigned is defined even for the smallest int64_t, whose positive value does not
    // fit the signed type.
    uint64_t v = negative ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    do {
        digits[n++] = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v != 0);
    if (negative)
        digits[n++] = '-';
    // Padding goes in front of the sign, so '0' as pad suits only values that are not negative.
    for (int i = n; i < width; ++i)
        PutN(&pad, 1);
    while (n > 0)
        PutN(&digits[--n], 1);
}

// Appends to a fixed buffer (used for paths before the log is open).
void Append(char* out, std::size_t size, const char* text)
{
    std::size_t len = std::strlen(out);
    // Keeps one byte for the terminator and cuts longer text without notice. The buffer must
    // already hold a terminated string.
    while (*text != '\0' && len + 1 < size)
        out[len++] = *text++;
    out[len] = '\0';
}

// --- Time without the C library's time-zone machinery --------------------------

struct CivilTime {
    int64_t year;
    int month, day, hour, minute, second;
};

CivilTime LocalTimeNow()
{
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    int64_t t = static_cast<int64_t>(now.tv_sec) + g_gmtOffset;
    int64_t days = t / 86400;
    int64_t rest = t % 86400;
    // Division rounds towards zero, so times before 1970 need a correction: t = -1 becomes second
    // 86399 of day -1.
    if (rest < 0) {
        rest += 86400;
        --days;
    }
    // Days since 1970-01-01 to the civil date (proleptic Gregorian calendar).
    days += 719468;
    // The shift moves day 0 to 1 March of year 0, which puts the leap day at the end of a year. An
    // era is 400 years, always 146097 days. For 1 January 1970, 719468 gives era 4 and day 135080
    // within it.
    const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const int64_t doe = days - era * 146097;
    // The corrections take out the leap days before dividing by 365. Day 135080 gives year 369 of
    // the era, and the next line gives day 306 of that year.
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Months count from March, so day 306 gives mp = 10, which is January, and d = 1.
    const int64_t mp = (5 * doy + 2) / 153;
    const int64_t d = doy - (153 * mp + 2) / 5 + 1;
    const int64_t m = mp < 10 ? mp + 3 : mp - 9;
    CivilTime c;
    // January and February belong to the next calendar year: 369 + 1600 + 1 = 1970.
    c.year = yoe + era * 400 + (m <= 2 ? 1 : 0);
    c.month = static_cast<int>(m);
    c.day = static_cast<int>(d);
    c.hour = static_cast<int>(rest / 3600);
    c.minute = static_cast<int>(rest / 60 % 60);
    c.second = static_cast<int>(rest % 60);
    return c;
}

// Takes values from 0 up, since the digit loop stops at anything that is not positive. 7 with
// width 2 gives 07.
void AppendDec(char* out, std::size_t size, int64_t value, int width)
{
    char digits[24];
    int n = 0;
    do {
        digits[n++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value > 0);
    char text[32];
    int len = 0;
    for (int i = n; i < width; ++i)
        text[len++] = '0';
    while (n > 0)
        text[len++] = digits[--n];
    text[len] = '\0';
    Append(out, size, text);
}

// --- Safe memory reads and the process's mappings -------------------------------

bool ReadMemory(uint64_t address, void* out, std::size_t size)
{
    iovec local{out, size};
    iovec remote{reinterpret_cast<void*>(address), size};
    // The kernel does the copying, so a bad address makes the call fail instead of raising another
    // fault in the handler. A partial copy counts as failure too.
    return ::process_vm_readv(::getpid(), &local, 1, &remote, 1, 0) == static_cast<ssize_t>(size);
}

char g_maps[256 * 1024];
// Length of the text in g_maps. The functions that walk the mappings stop here, so with 0 they
// find nothing.
std::size_t g_mapsLength = 0;

void LoadMaps()
{
    g_mapsLength = 0;
    const int fd = ::open("/proc/self/maps", O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return;
    // The kernel hands the list out in pieces, so one read is not enough. Text beyond the buffer
    // is left out, and one byte stays free for the terminator.
    for (;;) {
        const ssize_t n = ::read(fd, g_maps + g_mapsLength, sizeof g_maps - 1 - g_mapsLength);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        g_mapsLength += static_cast<std::size_t>(n);
        if (g_mapsLength >= sizeof g_maps - 1)
            break;
    }
    ::close(fd);
    g_maps[g_mapsLength] = '\0';
}

struct MapLine {
    uint64_t start = 0, end = 0;
    // Points into g_maps and is not terminated, so it must be used with pathLength. It is null for
    // a mapping without a name.
    const char* path = nullptr;
    std::size_t pathLength = 0;
};

// Moves p to the first character that is not a lower-case hex digit, so the caller can go on from
// there. Without any digit the result is 0.
uint64_t ParseHex(const char*& p, const char* end)
{
    uint64_t v = 0;
    for (; p < end; ++p) {
        const char c = *p;
        int d;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        else
            break;
        v = v * 16 + static_cast<uint64_t>(d);
    }
    return v;
}

// Reads the line starting at `pos`; false at the end.
bool NextMapLine(std::size_t& pos, MapLine& line)
{
    if (pos >= g_mapsLength)
        return false;
    const char* begin = g_maps + pos;
    const char* end = static_cast<const char*>(std::memchr(begin, '\n', g_mapsLength - pos));
    if (end == nullptr)
        end = g_maps + g_mapsLength;
    // Steps over the newline. After a last line without one this lies past the text, which the
    // test at the top catches.
    pos = static_cast<std::size_t>(end - g_maps) + 1;
    const char* p = begin;
    line = MapLine();
    line.start = ParseHex(p, end);
    if (p < end && *p == '-')
        ++p;
    line.end = ParseHex(p, end);
    // The path is the sixth field.
    int field = 1;
    // Skips address range, access, offset, device and inode. Only these gaps are skipped, so a
    // path with blanks stays whole.
    while (p < end && field < 6) {
        while (p < end && *p != ' ')
            ++p;
        while (p < end && *p == ' ')
            ++p;
        ++field;
    }
    if (p < end) {
        line.path = p;
        line.pathLength = static_cast<std::size_t>(end - p);
    }
    return true;
}

bool SamePath(const MapLine& a, const MapLine& b)
{
    // The length test comes first. Callers pass at least one line with a path, so memcmp never
    // sees the null path of an unnamed mapping.
    return a.pathLength == b.pathLength && std::memcmp(a.path, b.path, a.pathLength) == 0;
}

// The mapping holding `address` (its path may be empty).
bool FindMapping(uint64_t address, MapLine& found)
{
    std::size_t pos = 0;
    MapLine line;
    while (NextMapLine(pos, line))
        if (address >= line.start && address < line.end) {
            found = line;
            return true;
        }
    return false;
}

void PutModuleOf(uint64_t address)
{
    MapLine line;
    if (FindMapping(address, line) && line.pathLength > 0) {
        // Ends up behind the last slash: /usr/lib/libx.so gives libx.so. A name without a slash,
        // such as [vdso], is shown whole.
        const char* slash = line.path;
        for (std::size_t i = 0; i < line.pathLength; ++i)
            if (line.path[i] == '/')
                slash = line.path + i + 1;
        PutN(slash, line.pathLength - static_cast<std::size_t>(slash - line.path));
    } else {
        Put("Unknown");
    }
}

// --- Machine facts read at crash time -------------------------------------------

// The value (in kB) after "<key>:" in a /proc text file; -1 when missing.
int64_t ProcValue(const char* file, const char* key)
{
    // Static to spare the small signal stack. Each call overwrites it, which is fine as only a
    // number is returned.
    static char text[16384];
    const int fd = ::open(file, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    ssize_t n;
    while ((n = ::read(fd, text, sizeof text - 1)) < 0 && errno == EINTR) {
    }
    ::close(fd);
    if (n <= 0)
        return -1;
    text[n] = '\0';
    const std::size_t keyLength = std::strlen(key);
    for (const char* p = text; (p = std::strstr(p, key)) != nullptr; p += keyLength) {
        // Accepts a hit only at the start of a line and directly before a colon, so a key that is
        // part of a longer name is passed over.
        if ((p != text && p[-1] != '\n') || p[keyLength] != ':')
            continue;
        p += keyLength + 1;
        while (*p == ' ' || *p == '\t')
            ++p;
        int64_t v = 0;
        while (*p >= '0' && *p <= '9')
            v = v * 10 + (*p++ - '0');
        return v;
    }
    return -1;
}

// Rounds up, so 2049 kB gives 3. The -1 of a missing value becomes 0.
int64_t MegabytesUp(int64_t kilobytes) { return kilobytes < 0 ? 0 : (kilobytes + 1023) / 1024; }

// The text follows the number as it stands; percent signs in it have no meaning.
void PutMemoryLine(const char* format, int64_t megabytes)
{
    PutDec(megabytes);
    Put(format);
}

// --- The log --------------------------------------------------------------------

void PutTime(const CivilTime& t)
{
    PutDec(t.month);
    Put("/");
    PutDec(t.day);
    Put("/");
    PutDec(t.year);
    Put(" ");
    PutDec(t.hour, 2, '0');
    Put(":");
    PutDec(t.minute, 2, '0');
    Put(":");
    PutDec(t.second, 2, '0');
}

void PutRegisters(const ucontext_t* uc)
{
    struct Reg {
        const char* name;
        int index;
    };
    static const Reg regs[] = {
        {"RAX", REG_RAX}, {"RBX", REG_RBX}, {"RCX", REG_RCX}, {"RDX", REG_RDX}, {"RSI", REG_RSI}, {"RDI", REG_RDI},
        {"RBP", REG_RBP}, {"RSP", REG_RSP}, {"R8 ", REG_R8},  {"R9 ", REG_R9},  {"R10", REG_R10}, {"R11", REG_R11},
        {"R12", REG_R12}, {"R13", REG_R13}, {"R14", REG_R14}, {"R15", REG_R15}, {"RIP", REG_RIP}, {"EFL", REG_EFL},
    };
    Put("\nContext:\n");
    int column = 0;
    for (const Reg& r : regs) {
        Put(r.name);
        Put(": 0x");
        // The register indices are those of x86-64 Linux, which ties this function to that
        // platform.
        PutHex(static_cast<uint64_t>(uc->uc_mcontext.gregs[r.index]), 16);
        Put(++column % 3 == 0 ? "\n" : "  ");
    }
    if (column % 3 != 0)
        Put("\n");
    // One 64-bit slot holds several segment registers, with CS in the low 16 bits.
    const auto csgsfs = static_cast<uint64_t>(uc->uc_mcontext.gregs[REG_CSGSFS]);
    Put("CS:  0x");
    PutHex(csgsfs & 0xffff, 4);
    Put("  ERR: 0x");
    PutHex(static_cast<uint64_t>(uc->uc_mcontext.gregs[REG_ERR]), 8);
    Put("  TRAPNO: ");
    PutDec(uc->uc_mcontext.gregs[REG_TRAPNO]);
    Put("\n");
}

void PutBytesAt(uint64_t address)
{
    Put("\nBytes at RIP:\n");
    // Reads byte by byte, so at the edge of a mapping only the unreadable bytes turn into question
    // marks.
    for (int i = 0; i < 16; ++i) {
        unsigned char b = 0;
        if (ReadMemory(address + static_cast<uint64_t>(i), &b, 1)) {
            PutHex(b, 2);
            Put(" ");
        } else {
            Put("?? ");
        }
    }
    Put("\n");
}

void PutStack(uint64_t sp)
{
    Put("\n\nStack:\n");
    MapLine stack;
    // Shows at most 12 KiB upwards from the stack pointer, less when the stack's mapping ends
    // earlier.
    uint64_t top = sp + 12 * 1024;
    if (FindMapping(sp, stack) && stack.end < top)
        top = stack.end;
    constexpr int kPerLine = 4;
    // Only whole 8-byte words below top are read, four to a line, so the last line may hold fewer.
    for (uint64_t line = sp; line + 8 <= top; line += 8 * kPerLine) {
        uint64_t words[kPerLine];
        int count = 0;
        for (; count < kPerLine && line + 8 * static_cast<uint64_t>(count) + 8 <= top; ++count) {
            if (!ReadMemory(line + 8 * static_cast<uint64_t>(count), &words[count], 8)) {
                Put("Exception encountered during stack dump.\n");
                return;
            }
        }
        Put("0x");
        PutHex(line, 16);
        Put(": ");
        for (int i = 0; i < count; ++i) {
            PutHex(words[i], 16);
            Put(" ");
        }
        // A missing word takes 17 blanks, 16 digits and a separator, which keeps the text column
        // aligned.
        for (int i = count; i < kPerLine; ++i)
            Put("                 ");
        for (int i = 0; i < count; ++i)
            for (int b = 0; b < 8; ++b) {
                // Takes the lowest byte first, which is the order in memory on a little-endian
                // machine.
                const auto c = static_cast<unsigned char>(words[i] >> (8 * b));
                const char shown = (c < 32 || c >= 127) ? '.' : static_cast<char>(c);
                PutN(&shown, 1);
            }
        Put("\n");
    }
    Put("\n");
}

void PutBacktrace()
{
    Put("\nBacktrace:\n");
    void* frames[64];
    // Runs inside the handler, so the first frames are the handler's own.
    const int count = backtrace(frames, 64);
    for (int i = 0; i < count; ++i) {
        const auto address = reinterpret_cast<uint64_t>(frames[i]);
        Put("#");
        PutDec(i, 2);
        Put(" 0x");
        PutHex(address, 16);
        Put(" ");
        MapLine line;
        if (FindMapping(address, line) && line.pathLength > 0) {
            // The offset into the file's first mapping, for addr2line.
            std::size_t pos = 0;
            MapLine first;
            // Takes the lowest start among the mappings of the same file. With a file mapped from
            // 0x1000 and its code from 0x3000, address 0x3456 is shown as + 0x2456.
            uint64_t base = line.start;
            while (NextMapLine(pos, first))
                if (SamePath(first, line) && first.start < base)
                    base = first.start;
            PutN(line.path, line.pathLength);
            Put(" + 0x");
            PutHex(address - base, 1);
        } else {
            Put("(unknown)");
        }
        Put("\n");
    }
}

void PutModules()
{
    Put("\n");
    int number = 0;
    std::size_t pos = 0;
    MapLine line;
    // NextMapLine moves pos past the current line, so lineStart keeps where that line began. It
    // limits the search for duplicates to earlier lines.
    for (std::size_t lineStart = pos; NextMapLine(pos, line); lineStart = pos) {
        // Leaves out unnamed mappings and special ones such as [heap], which are not files.
        if (line.pathLength == 0 || line.path[0] != '/')
            continue;
        // Report each file once, at its first mapping.
        bool seen = false;
        std::size_t before = 0;
        MapLine earlier;
        while (!seen && before < lineStart && NextMapLine(before, earlier))
            seen = SamePath(earlier, line);
        if (seen)
            continue;
        // The size runs from the first mapping to the highest end of the same file, gaps included.
        uint64_t end = line.end;
        std::size_t after = pos;
        MapLine later;
        while (NextMapLine(after, later))
            if (SamePath(later, line) && later.end > end)
                end = later.end;
        // stat and strcmp need a terminated string, which the text in g_maps is not. Longer paths
        // are cut to 1023 characters.
        char path[1024];
        const std::size_t n = line.pathLength < sizeof path - 1 ? line.pathLength : sizeof path - 1;
        std::memcpy(path, line.path, n);
        path[n] = '\0';
        Put("Module ");
        PutDec(++number);
        Put("\n");
        Put(path);
        Put("\nImage Base: 0x");
        PutHex(line.start, 16);
        Put("  Image Size: 0x");
        PutHex(end - line.start, 8);
        Put("\n");
        struct stat st {};
        if (::stat(path, &st) == 0) {
            Put("File Size:  ");
            PutDec(static_cast<int64_t>(st.st_size), 0);
            Put("\n");
        }
        // The version texts are compiled in and describe this program, so they are printed only
        // for its own file, not for libraries.
        if (std::strcmp(path, g_programPath) == 0) {
            Put("Version Information:\n   Company:    " TAMSORA_COMPANY_NAME "\n   Product:    " TAMSORA_PRODUCT_NAME
                "\n   FileDesc:   " TAMSORA_FILE_DESCRIPTION "\n   FileVer:    " TAMSORA_FILE_VERSION
                "\n   ProdVer:    " TAMSORA_PRODUCT_VERSION "\n");
        }
        Put("\n");
    }
}

// Creates the crash folder with its parents (mode 0700).
bool MakeCrashFolder()
{
    char path[sizeof g_folder];
    std::memcpy(path, g_folder, sizeof path);
    // Ends the path at each slash in turn and creates that part: /a/b makes /a, then /a/b after
    // the loop. Starting at the second character skips the root. A folder that exists already is
    // no error.
    for (char* p = path + 1; *p != '\0'; ++p) {
        if (*p != '/')
            continue;
        *p = '\0';
        if (::mkdir(path, 0700) != 0 && errno != EEXIST)
            return false;
        *p = '/';
    }
    return ::mkdir(path, 0700) == 0 || errno == EEXIST;
}

void WriteCrashLog(int signal, const siginfo_t* info, const ucontext_t* uc)
{
    // The folder is empty until Install has filled it; then no log is written.
    if (g_folder[0] == '\0' || !MakeCrashFolder())
        return;
    const CivilTime now = LocalTimeNow();
    char path[sizeof g_folder + 512] = {};
    Append(path, sizeof path, g_folder);
    Append(path, sizeof path, "/CrashLog_");
    Append(path, sizeof path, g_programName);
    Append(path, sizeof path, "_");
    AppendDec(path, sizeof path, now.year, 4);
    AppendDec(path, sizeof path, now.month, 2);
    AppendDec(path, sizeof path, now.day, 2);
    Append(path, sizeof path, "-");
    AppendDec(path, sizeof path, now.hour, 2);
    AppendDec(path, sizeof path, now.minute, 2);
    AppendDec(path, sizeof path, now.second, 2);
    Append(path, sizeof path, ".txt");
    // O_EXCL refuses a name that exists already, so an earlier log is never overwritten. O_SYNC
    // makes each write wait for the disk, and the mode keeps the log readable by its owner alone.
    g_fd = ::open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_SYNC, 0600);
    if (g_fd < 0) {
        const char message[] = "Error creating exception report\n";
        ssize_t ignored = ::write(STDERR_FILENO, message, sizeof message - 1);
        (void)ignored;
        return;
    }
    // Must come before PutModuleOf, PutStack, PutBacktrace and PutModules, which all search this
    // one snapshot.
    LoadMaps();

    const uint64_t ip = uc != nullptr ? static_cast<uint64_t>(uc->uc_mcontext.gregs[REG_RIP]) : 0;
    const uint64_t sp = uc != nullptr ? static_cast<uint64_t>(uc->uc_mcontext.gregs[REG_RSP]) : 0;
    // The test below accepts faults from under 64 KiB beneath sp to under 4 KiB above it: with sp
    // 0x100000 that is 0xF0001 to 0x100FFF.
    const auto faultAddress = reinterpret_cast<uint64_t>(info != nullptr ? info->si_addr : nullptr);
    // A fault just below the stack pointer is a stack overflow.
    const bool stackOverflow =
        signal == SIGSEGV && faultAddress != 0 && sp != 0 && faultAddress + 65536 > sp && faultAddress < sp + 4096;
    // An uncaught exception arrives as SIGABRT, so this flag has to win over the signal when the
    // code is chosen.
    const bool cpp = g_cppException.load();
    const uint32_t code =
        cpp ? kCppExceptionCode : ExceptionCodeOfSignal(signal, info != nullptr ? info->si_code : 0, stackOverflow);

    Put(g_programName);
    Put(" caused ");
    Put(GetExceptionText(code));
    Put(" (0x");
    PutHex(code, 8);
    Put(") \nin module ");
    PutModuleOf(ip);
    Put(" at 0x");
    PutHex(ip, 16);
    Put(".\n\n");
    Put("Signal ");
    PutDec(signal);
    Put(" (");
    Put(sigabbrev_np(signal) != nullptr ? sigabbrev_np(signal) : "?");
    Put("), code ");
    PutDec(info != nullptr ? info->si_code : 0);
    Put(", address 0x");
    PutHex(faultAddress, 16);
    Put(".\n");
    if (cpp) {
        Put("Uncaught C++ exception: ");
        Put(g_cppWhat);
        Put("\n");
    }
    Put("Exception handler called in ");
    Put(CCrashHandler::kHandlerName);
    Put(".\n");

    Put("Error occurred at ");
    PutTime(now);
    Put(".\n");
    Put(g_programPath[0] != '\0' ? g_programPath : "Unknown");
    Put(" \nOperating system:  ");
    Put(g_osName);
    Put(" (");
    Put(g_osVersion);
    Put(").\n");
    PutDec(g_processors);
    Put(" processor(s), type 8664.\n");
    const int64_t total = ProcValue("/proc/meminfo", "MemTotal");
    const int64_t available = ProcValue("/proc/meminfo", "MemAvailable");
    const int64_t swapTotal = ProcValue("/proc/meminfo", "SwapTotal");
    const int64_t swapFree = ProcValue("/proc/meminfo", "SwapFree");
    const int64_t vmSize = ProcValue("/proc/self/status", "VmSize");
    // The test on total also prevents a division by zero. With 16000 kB in total and 4000
    // available the result is 75.
    PutDec(total > 0 && available >= 0 ? (total - available) * 100 / total : 0);
    Put("% memory in use.\n");
    PutMemoryLine(" MBytes physical memory.\n", MegabytesUp(total));
    PutMemoryLine(" MBytes physical memory free.\n", MegabytesUp(available));
    PutMemoryLine(" MBytes paging file.\n", MegabytesUp(swapTotal));
    PutMemoryLine(" MBytes paging file free.\n", MegabytesUp(swapFree));
    const int64_t addressSpace = int64_t{128} * 1024 * 1024;  // 128 TiB of user address space, in MB
    PutMemoryLine(" MBytes user address space.\n", addressSpace);
    PutMemoryLine(" MBytes user address space free.\n", addressSpace - MegabytesUp(vmSize));

    if (signal == SIGSEGV && uc != nullptr) {
        // Bit 1 of the page-fault error code marks a write.
        const bool write = (uc->uc_mcontext.gregs[REG_ERR] & 2) != 0;
        Put(write ? "Write to" : "Read from");
        Put(" location ");
        PutHex(faultAddress, 16);
        Put(" caused an access violation.\n");
    }
    if (uc != nullptr) {
        PutRegisters(uc);
        PutBytesAt(ip);
        PutStack(sp);
    }
    PutBacktrace();
    PutModules();
    Put("\n===== [end of crash log] =====\n");
    // The end of the log is still in g_buffer, so it must go out before the descriptor is closed.
    Flush();
    ::close(g_fd);
    g_fd = -1;
}

void Handler(int signal, siginfo_t* info, void* context)
{
    int expected = 0;
    // On failure, expected receives the current state: 1 while another thread writes, 2 when the
    // log is done. With 2 neither branch applies and the signal goes straight to its default
    // action.
    if (g_state.compare_exchange_strong(expected, 1)) {
        const int savedErrno = errno;
        WriteCrashLog(signal, info, static_cast<const ucontext_t*>(context));
        errno = savedErrno;
        g_state.store(2);
    } else if (expected == 1) {
        // Another thread is writing the log; the process ends when it is done.
        for (;;)
            ::pause();
    }
    // Let the signal take its default action: a fault repeats on return, any
    // other signal is raised again and delivered when the handler returns.
    struct sigaction dfl {};
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    ::sigaction(signal, &dfl, nullptr);
    // A code of 0 or less marks a signal sent by a process, which would not come again by itself.
    // The signal is blocked while its handler runs, so the raised one waits until the return.
    if (info == nullptr || info->si_code <= 0 || signal == SIGABRT)
        ::raise(signal);
}

[[noreturn]] void TerminateHandler()
{
    const char* text = "unknown exception";
    // The exception can be inspected only by throwing it again. The pointer is null when terminate
    // was called for another reason.
    if (std::exception_ptr current = std::current_exception()) {
        try {
            std::rethrow_exception(current);
        } catch (const std::exception& e) {
            std::strncpy(g_cppWhat, e.what(), sizeof g_cppWhat - 1);
            // Null means g_cppWhat is already filled. The copies stop one byte short, so the zero
            // at the buffer's end remains.
            text = nullptr;
        } catch (...) {
            // Process boundary: an exception of no known type ends the program as "unknown exception".
        }
    } else {
        text = "std::terminate called without an active exception";
    }
    if (text != nullptr)
        std::strncpy(g_cppWhat, text, sizeof g_cppWhat - 1);
    // Set after the text is complete and before abort, whose SIGABRT makes Handler read both.
    g_cppException.store(true);
    std::abort();
}

// An alternate signal stack for one thread, released when the thread ends.
struct AltStack {
    char* memory = nullptr;
    ~AltStack()
    {
        if (memory == nullptr)
            return;
        // The stack must be switched off before its memory is freed, or a later signal on this
        // thread would run on freed memory.
        stack_t off{};
        off.ss_flags = SS_DISABLE;
        ::sigaltstack(&off, nullptr);
        delete[] memory;
    }
};
// An alternate stack belongs to a single thread, so Install provides one just for the thread that
// calls it.
thread_local AltStack t_altStack;

bool SetAltStack()
{
    if (t_altStack.memory != nullptr)
        return true;
    stack_t stack{};
    stack.ss_sp = new char[kAltStackSize];
    stack.ss_size = kAltStackSize;
    stack.ss_flags = 0;
    if (::sigaltstack(&stack, nullptr) != 0) {
        delete[] static_cast<char*>(stack.ss_sp);
        return false;
    }
    // Recorded only after success, so the destructor never switches off a stack that was not set.
    t_altStack.memory = static_cast<char*>(stack.ss_sp);
    return true;
}

void CopyText(char* out, std::size_t size, const std::string& text)
{
    out[0] = '\0';
    Append(out, size, text.c_str());
}

}  // namespace

// --- Public interface -------------------------------------------------------------

std::string GetCrashDumpFolder(bool create)
{
    std::string program = Zel::ExecutablePath();
    // Without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole name is kept.
    program = program.substr(program.rfind('/') + 1);
    if (program.empty())
        program = "Unknown";
    const std::string folder = Zel::StateHome() + "/" + Zel::kMakerFolder + "/CrashDumps/" + program;
    if (create)
        Zel::MakeFolders(folder);
    return folder;
}

bool CCrashHandler::Install()
{
    // The folder is only named here. MakeCrashFolder creates it during a crash, so a run without
    // one leaves no folder behind.
    CopyText(g_folder, sizeof g_folder, GetCrashDumpFolder(false));
    std::string path = Zel::ExecutablePath();
    CopyText(g_programPath, sizeof g_programPath, path);
    std::string name = path.substr(path.rfind('/') + 1);
    const auto dot = name.rfind('.');
    // Cuts the last extension, so tool.bin becomes tool, but keeps a name whose only dot is the
    // first character. The folder name keeps its extension.
    if (dot != std::string::npos && dot > 0)
        name.erase(dot);
    CopyText(g_programName, sizeof g_programName, name.empty() ? "Unknown" : name);
    const std::string pretty = Zel::OsReleasePrettyName();
    CopyText(g_osName, sizeof g_osName, pretty.empty() ? Zel::KernelName() : pretty);
    CopyText(g_osVersion, sizeof g_osVersion, Zel::KernelRelease());
    const time_t now = time(nullptr);
    tm local{};
    localtime_r(&now, &local);
    g_gmtOffset = local.tm_gmtoff;
    g_processors = sysconf(_SC_NPROCESSORS_ONLN);
    // The first backtrace() loads the unwinder; do it now, not in the handler.
    void* frames[4];
    backtrace(frames, 4);

    bool ok = SetAltStack();
    for (int signal : kSignals) {
        struct sigaction action {};
        action.sa_sigaction = Handler;
        sigemptyset(&action.sa_mask);
        // SA_SIGINFO passes the fault details and registers to Handler, and SA_ONSTACK moves it to
        // the alternate stack where the thread has one.
        action.sa_flags = SA_SIGINFO | SA_ONSTACK;
        // The call stands left of the && so that it is made for every signal, even after an
        // earlier failure.
        ok = ::sigaction(signal, &action, nullptr) == 0 && ok;
    }
    std::set_terminate(TerminateHandler);
    return ok;
}
