// Detail notes that are saved together with the data file as one unit. The planned appends
// go to a journal in the program folder, flushed, before the new data file is renamed over
// the old one; that rename is the commit. Then the appends are made (many on several
// threads), the file system is flushed and the journal is deleted. A journal found at start is
// finished when the data file is the one it was written for, and discarded otherwise.
// Applying a journal twice appends nothing twice.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace vorn::ledger {

// The appends of one run, grouped by detail file in the order they were planned.
class PlannedNotes {
 public:
  struct File {
    std::string name;   // the file's name inside the detail folder
    std::string bytes;  // every note for it, in order
    int notes = 0;
  };

  void Add(const std::filesystem::path& detail_file, std::string_view bytes);
  bool empty() const { return files_.empty(); }
  const std::vector<File>& files() const { return files_; }

 private:
  std::vector<File> files_;
  std::unordered_map<std::string, size_t> by_name_;
};

// Notes that could not be written: how many, and the first one's file (or, for an ID that
// has no detail file, its ID as text), the system's reason for the first that failed in a
// write, and the journal when it was kept for the next start to finish.
struct NoteFailures {
  int count = 0;
  std::string first;  // UTF-8
  int error = 0;
  std::filesystem::path waiting_in;

  void Add(int notes, std::string_view what, int why = 0) {
    if (count == 0) first = std::string(what);
    if (error == 0) error = why;
    count += notes;
  }
};

struct NoteCommit {
  std::filesystem::path data_file;
  std::filesystem::path journal;
  std::filesystem::path detail_folder;
};

// Replaces the data file with `data` and makes the notes, as one unit. False, with neither
// the data file nor a detail file changed, when the data file could not be replaced; notes
// that fail after the commit are counted in `failures`.
bool CommitWithNotes(const NoteCommit& where, std::string_view data, const PlannedNotes& notes,
                     NoteFailures& failures);

// At start: a journal whose data file was committed, or one of notes already committed, is
// applied; any other is deleted. A journal is deleted only once all its notes are on disk:
// while a write of one fails (a full disk), it stays and the next start tries again. A note
// whose file someone else changed is left alone and reported, and does not keep the journal.
void FinishJournal(const NoteCommit& where, NoteFailures& failures);

// The journal as it is stored, and read back; nothing when the bytes are not a whole journal.
struct Journal {
  struct Entry {
    std::string name;
    std::int64_t size_before = -1;  // -1: the file did not exist
    std::string bytes;
    int notes = 0;
  };
  std::uint64_t data_size = 0;
  std::uint64_t data_hash = 0;
  std::vector<Entry> entries;
  // Size and hash 0 (no data file has them: an empty one's hash is FNV-1a's basis): notes of
  // a committed run kept for files that were links, which apply whatever the data file holds.
  bool Committed() const { return data_size == 0 && data_hash == 0; }
};
std::string SerializeJournal(const Journal& journal);
std::optional<Journal> ParseJournal(std::string_view bytes);
std::uint64_t DataHash(std::string_view data);

}  // namespace vorn::ledger
