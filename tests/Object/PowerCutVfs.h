#pragma once

// A disk that loses its power: an SQLite VFS over the default one ("unix")
// for the power-cut campaign. It writes through to the real files but
// remembers everything a power cut could still take away:
//   - every write and truncation of a file since that file's last sync,
//     with the bytes it replaced;
//   - every creation and deletion of a file since its folder's last sync
//     (the engine syncs the folder when it deletes a journal with
//     synchronous=EXTRA, and on the first sync of a journal it created).
// At the chosen moment the n-th write, truncation, sync or deletion does not
// happen: the power goes. Of what was not synced, a random part is put back
// as it was (a write that stays may be torn inside a sector and leave
// garbage there), the cut is reported on stdout ("CUT ...") and the process
// ends at once with kExitCode. What is on disk then is what a machine would
// find after the power came back.
//
// Only the files the engine opens by name as databases or journals are
// followed; temporary files do not outlive a power cut anyway. Files made,
// removed or renamed past the engine (QFile) are taken as they are, as if
// that change had been synced.

#include <cstdint>

namespace PowerCutVfs {
constexpr int kExitCode = 77;

struct TOptions
{
    // The operation (counted from 1) at which the power goes; 0: never.
    std::uint64_t iCutAt = 0;
    // When not 0: operations are counted only after the writer acknowledged
    // that many saves (Acknowledged), so that the cut falls just behind a
    // save the program reported as done.
    std::uint32_t iAfterAck = 0;
    // Decides what of the unsynced changes survives the cut.
    std::uint32_t iSeed = 1;
    // Deleting a rollback journal does not sync the folder, whatever the
    // engine asks: what synchronous=FULL does. For showing that the campaign
    // notices a commit that a power cut can undo.
    bool fJournalDeleteWithoutFolderSync = false;
};

// Registers the VFS as the process's default, so that every connection the
// program opens afterwards goes through it. Once per process.
void Install(const TOptions& obOptions);
// The writer reported a save as done.
void Acknowledged();
} // namespace PowerCutVfs
