// The exception codes that the crash log gives for signals, and their texts.
#include "platform/CrashHandler.h"

#include <csignal>
#include <cstdint>

// Returns string literals without touching the heap or locale, so it can be called inside a signal
// handler and the result is never freed. Each text brings its own article.
const char* GetExceptionText(uint32_t code)
{
    switch (code) {
    case 0x40010005: return "a Control-C";
    case 0x40010008: return "a Control-Break";
    case 0x80000002: return "a Datatype Misalignment";
    case 0x80000003: return "a Breakpoint";
    case 0xC0000005: return "an Access Violation";
    case 0xC0000006: return "an In Page Error";
    case 0xC0000017: return "a No Memory";
    case 0xC000001D: return "an Illegal Instruction";
    case 0xC0000025: return "a Noncontinuable Exception";
    case 0xC0000026: return "an Invalid Disposition";
    case 0xC000008C: return "a Array Bounds Exceeded";
    case 0xC000008D: return "a Float Denormal Operand";
    case 0xC000008E: return "a Float Divide by Zero";
    case 0xC000008F: return "a Float Inexact Result";
    case 0xC0000090: return "a Float Invalid Operation";
    case 0xC0000091: return "a Float Overflow";
    case 0xC0000092: return "a Float Stack Check";
    case 0xC0000093: return "a Float Underflow";
    case 0xC0000094: return "an Integer Divide by Zero";
    case 0xC0000095: return "an Integer Overflow";
    case 0xC0000096: return "a Privileged Instruction";
    case 0xC00000FD: return "a Stack Overflow";
    case 0xC0000142: return "a DLL Initialization Failed";
    case 0xE06D7363: return "a Microsoft C++ Exception";
    default: return "an Unknown exception type";
    }
}

// The same si_code number means different things for different signals, so it is read only within
// a signal's own case. On Linux, code 1 with SIGFPE is FPE_INTDIV and gives 0xC0000094, while with
// SIGBUS it is BUS_ADRALN and gives 0x80000002. The caller decides stackOverflow, which matters
// for SIGSEGV alone.
uint32_t ExceptionCodeOfSignal(int signal, int code, bool stackOverflow)
{
    switch (signal) {
    case SIGSEGV: return stackOverflow ? 0xC00000FD : 0xC0000005;
    // Bus errors other than misalignment, such as touching a mapped page beyond the end of its
    // file, become the in-page error.
    case SIGBUS: return code == BUS_ADRALN ? 0x80000002 : 0xC0000006;
    case SIGILL: return (code == ILL_PRVOPC || code == ILL_PRVREG) ? 0xC0000096 : 0xC000001D;
    case SIGFPE:
        switch (code) {
        case FPE_INTDIV: return 0xC0000094;
        case FPE_INTOVF: return 0xC0000095;
        case FPE_FLTDIV: return 0xC000008E;
        case FPE_FLTOVF: return 0xC0000091;
        case FPE_FLTUND: return 0xC0000093;
        case FPE_FLTRES: return 0xC000008F;
        case FPE_FLTINV: return 0xC0000090;
        case FPE_FLTSUB: return 0xC000008C;
        // Also taken when SIGFPE was sent by kill or raise, whose si_code is none of the FPE_
        // values.
        default: return 0xC0000090;
        }
    case SIGINT: return 0x40010005;
    case SIGTRAP: return 0x80000003;
    // GetExceptionText turns this 0 into "an Unknown exception type".
    default: return 0;  // SIGABRT and others have no Windows counterpart
    }
}
