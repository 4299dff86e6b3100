// The document's construction, emptying, lock and close.
#include "document/TamsoraDoc.h"
#include "platform/Prompt.h"
#include "resources/strings/StringTable.h"

CTamsoraDoc::CTamsoraDoc(Zel::Doc::DocumentHost host) : DocumentContext(std::move(host)) {}

CTamsoraDoc::~CTamsoraDoc()
{
    // The lock object is shared and may outlive the document, so its own destructor cannot be
    // relied on to release the lock here.
    ReleaseDatabaseLock();
    DeleteContents();
}

// Empties the contents and the warnings gathered while loading. It does not itself touch the lock,
// the path or the state flags; whoever reuses the document deals with those.
void CTamsoraDoc::DeleteContents()
{
    header.DeleteAllEntries();
    sysDefs.DeleteAll();
    history.Reset();
    objDefs.DeleteAll();
    esDefs.DeleteAll();
    kept.blocks.clear();
    // clear() alone keeps the capacity; this asks for the memory back.
    kept.blocks.shrink_to_fit();
    items.FreeAll();
    kept.present = {0, 0};
    kept.observationEvents = 0;
    m_loadWarnings.clear();
    m_undefinedSystemObservations.clear();
}

// Ends in one of two states: the lock is held for editing, or state.readOnly is set and the file
// is only watched. The checks run from the cheapest answer on: already read-only, then a holder
// known by label alone, which needs the user's decision, then the real attempt.
void CTamsoraDoc::LockDatabase(const std::string& path)
{
    ReleaseDatabaseLock();
    // Must follow the release above, which clears this mark.
    m_openMark.Set(path);
    const std::string locked = Zel::Strings::GetString(42651) + "\n\n\"" + path + "\" ";
    // A read-only open locks nobody out: the file is only marked as viewed.
    if (state.readOnly) {
        m_host.lock->Watch(path);
        const std::string holder = m_host.lock->HolderElsewhere(path);
        ShowDocMessage(locked + "is read-only." + (holder.empty() ? "" : " It is open for editing by " + holder + "."),
                       Zel::MB_OK | Zel::MB_ICONINFORMATION);
        return;
    }
    // A holder on another machine, whose lock this one cannot see, is named by its label alone.
    if (const std::string labelled = m_host.lock->LabelOnlyHolder(path); !labelled.empty()) {
        const int answer =
            AskDoc("\"" + path + "\" is marked in use by " + labelled +
                       ", though no lock of this machine shows it: it may be open on another machine.\n\n"
                       "Open it read-only?\n\nYes: open it read-only.\nNo: take it over (the mark is replaced "
                       "and the template opens for editing here).",
                   Zel::MB_YESNO | Zel::MB_ICONWARNING);
        // Anything but an explicit No opens read-only, so a dismissed box never takes the file
        // over. No goes on to TryLock, which can still fail and then leads to read-only as well.
        if (answer != Zel::IDNO) {
            state.readOnly = 1;
            m_host.lock->Watch(path);
            return;
        }
    }
    if (!m_host.lock->TryLock(path)) {
        // A refused lock is no error to the caller: the document stays open, and Save reads this
        // flag to go to Save As.
        state.readOnly = 1;
        const std::string holder = m_host.lock->HolderElsewhere(path);
        m_host.lock->Watch(path);
        ShowDocMessage(locked + "is in use by " + (holder.empty() ? std::string("another program") : holder) + ".",
                       Zel::MB_OK | Zel::MB_ICONINFORMATION);
    } else if (const std::string viewer = m_host.lock->ViewerElsewhere(path); !viewer.empty()) {
        ShowDocMessage("\"" + path + "\" is open read-only by " + viewer +
                           ". It opens for editing here; the viewer sees what is saved when it opens the file again.",
                       Zel::MB_OK | Zel::MB_ICONINFORMATION);
    }
    // Said once: the lock folder stays what it is.
    if (const std::string problem = m_host.lock->NewFolderProblem(); !problem.empty()) {
        ShowDocMessage(problem + "\n\nThe template is locked on its own file, so other instances still see "
                                 "that it is in use.",
                       Zel::MB_OK | Zel::MB_ICONWARNING);
    }
}

void CTamsoraDoc::ReleaseDatabaseLock()
{
    m_host.lock->Release();
    m_openMark.Clear();
}

bool CTamsoraDoc::HoldsDatabaseLock() const { return m_host.lock->IsHeld(); }

// Gives up only the lock; the contents stay until DeleteContents runs.
void CTamsoraDoc::OnCloseDocument() { ReleaseDatabaseLock(); }

// False tells the caller to stop, because the user cancelled or the save did not succeed; true
// lets it go on.
bool CTamsoraDoc::SaveModified()
{
    if (state.modified && state.readOnly) {
        // Changes to a read-only document can only be dropped here: OK discards them, and Cancel,
        // the preselected second button, keeps them.
        const int answer =
            AskDoc(Zel::Strings::GetString(42653), Zel::MB_OKCANCEL | Zel::MB_ICONINFORMATION | Zel::MB_DEFBUTTON2);
        if (answer != Zel::IDOK)
            return false;
        // Cleared so that a further call does not ask about the discarded changes again.
        state.modified = false;
        return true;
    }
    if (!state.modified)
        return true;
    const std::string name = state.title.empty() ? std::string("Untitled") : state.title;
    const int answer = AskDoc("Save changes to " + name + "?", Zel::MB_YESNOCANCEL | Zel::MB_ICONWARNING);
    if (answer == Zel::IDCANCEL)
        return false;
    if (answer == Zel::IDNO)
        return true;
    return Save();
}

bool CTamsoraDoc::Save()
{
    // In these cases there is no file this document may write to, so a target must be chosen
    // first.
    if (state.newDocument || state.readOnly || databasePath.empty())
        return SaveDatabaseAs();
    return OnSaveDocument(databasePath);
}
