#pragma once
// Exit codes of the console program. The process passes them on as its
// 32-bit value; a Unix scheduler sees the low 8 bits ($?): -100 as 156,
// -200 as 56, -300 as 212.

namespace OV_CmdExitCode {

enum Code : int {
    Ran = 0,
    // A command-line error or an unknown action word.
    CommandLine = 1,
    // The job ran, but entries, files or reports failed.
    RanWithErrors = 2,
    // Profile or assortment not found, database kind not supported.
    NotFound = -100,
    // Connection failed, no client row, database newer than the program,
    // schema not creatable.
    DatabaseUnusable = -200,
    // The exchange-XML schema could not be loaded.
    SchemaNotLoadable = -300,
};

} // namespace OV_CmdExitCode
