#include "capture/archive_input.h"

#include <locale.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>
#include <vector>

#include "capture/archive_library.h"

namespace vorn::capture {
namespace {

// Enough of a stream to tell an archive or a compressed file from text.
constexpr size_t kProbeBytes = size_t{64} << 10;
constexpr size_t kChunkBytes = size_t{64} << 10;
// Archives inside archives are opened this deep, no deeper.
constexpr int kMostNested = 4;

std::string AsciiLower(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

// The last part of a shown name: after its last '/' or ':'.
std::string_view LastPart(std::string_view name) {
  const size_t cut = name.find_last_of("/:");
  return cut == std::string_view::npos ? name : name.substr(cut + 1);
}

std::string_view Extension(std::string_view name) {
  const std::string_view last = LastPart(name);
  const size_t dot = last.rfind('.');
  return dot == std::string_view::npos ? std::string_view() : last.substr(dot);
}

// The name of a compressed file's content: its own name without the compression's suffix.
std::string ContentName(std::string_view name) {
  const std::string_view last = LastPart(name);
  const std::string ext = AsciiLower(Extension(last));
  if (ext == ".tgz") return std::string(last.substr(0, last.size() - 4)) + ".tar";
  if (ext == ".gz" || ext == ".bz2" || ext == ".xz") {
    return std::string(last.substr(0, last.size() - ext.size()));
  }
  return std::string(last);
}

// True for an absolute path, a drive letter or a ".." part: a path that would leave the
// archive if it were extracted.
bool LeavesArchive(std::string_view path) {
  if (path.empty() || path.front() == '/' || path.front() == '\\') return true;
  if (path.size() >= 2 && path[1] == ':') return true;
  size_t start = 0;
  while (start <= path.size()) {
    const size_t end = std::min(path.find_first_of("/\\", start), path.size());
    if (path.substr(start, end - start) == "..") return true;
    start = end + 1;
  }
  return false;
}

// libarchive converts names to the thread's character set: UTF-8 while this is alive, so that
// names come out the same in every locale the program runs under.
class Utf8Names {
 public:
  Utf8Names() {
    static const locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t{});
    if (utf8 != locale_t{}) previous_ = uselocale(utf8);
  }
  ~Utf8Names() {
    if (previous_ != locale_t{}) uselocale(previous_);
  }
  Utf8Names(const Utf8Names&) = delete;
  Utf8Names& operator=(const Utf8Names&) = delete;

 private:
  locale_t previous_{};
};

// A source whose own reads give what they have, filled up to the size asked as a capture read
// expects.
class ChunkedSource : public ByteSource {
 public:
  const std::string& error() const override { return error_; }
  std::uint64_t position() const override { return position_; }
  long long ReadBlock(char* buffer, size_t n) override {
    size_t got = 0;
    while (got < n) {
      const long long r = ReadSome(buffer + got, n - got);
      if (r < 0) return -1;
      if (r == 0) break;
      got += static_cast<size_t>(r);
    }
    position_ += got;
    return static_cast<long long>(got);
  }

 protected:
  // Up to `n` bytes, 0 at the end, -1 after a failure (its text in error_).
  virtual long long ReadSome(char* buffer, size_t n) = 0;
  std::string error_;

 private:
  std::uint64_t position_ = 0;
};

class MemorySource final : public ChunkedSource {
 public:
  explicit MemorySource(std::string_view bytes) : rest_(bytes), size_(bytes.size()) {}
  std::uint64_t size() const override { return size_; }

 private:
  long long ReadSome(char* buffer, size_t n) override {
    const size_t k = std::min(n, rest_.size());
    std::memcpy(buffer, rest_.data(), k);
    rest_.remove_prefix(k);
    return static_cast<long long>(k);
  }
  std::string_view rest_;
  std::uint64_t size_;
};

// A source whose first bytes were read ahead to see what it holds; they are read again.
class PeekedSource final : public ChunkedSource {
 public:
  explicit PeekedSource(ByteSource& inner) : inner_(inner), head_(kProbeBytes, '\0') {
    const long long got = inner_.ReadBlock(head_.data(), head_.size());
    failed_ = got < 0;
    head_.resize(failed_ ? 0 : static_cast<size_t>(got));
  }
  bool Failed() const { return failed_; }
  std::string_view Head() const { return head_; }
  std::uint64_t size() const override { return inner_.size(); }
  const std::string& error() const override { return inner_.error(); }
  int error_number() const override { return inner_.error_number(); }

 private:
  long long ReadSome(char* buffer, size_t n) override {
    if (at_ < head_.size()) {
      const size_t k = std::min(n, head_.size() - at_);
      std::memcpy(buffer, head_.data() + at_, k);
      at_ += k;
      return static_cast<long long>(k);
    }
    return inner_.ReadBlock(buffer, n);
  }

  ByteSource& inner_;
  std::string head_;
  size_t at_ = 0;
  bool failed_ = false;
};

// A libarchive reader over a stream. The filters and formats are those of logs kept over the
// years; the others (uuencode among them, which a log of a forum may well hold) stay off.
class ArchiveReader {
 public:
  enum class Formats { Archives, Raw };

  ArchiveReader(const ArchiveFunctions& lib, ByteSource& source, Formats formats)
      : lib_(lib), source_(source), buffer_(kChunkBytes) {
    for (const auto support :
         {lib.archive_read_support_filter_gzip, lib.archive_read_support_filter_bzip2,
          lib.archive_read_support_filter_xz, lib.archive_read_support_filter_lzma,
          lib.archive_read_support_filter_compress}) {
      support(a_);
    }
    if (formats == Formats::Raw) {
      lib.archive_read_support_format_raw(a_);
      return;
    }
    for (const auto support :
         {lib.archive_read_support_format_lha, lib.archive_read_support_format_zip,
          lib.archive_read_support_format_tar, lib.archive_read_support_format_cpio,
          lib.archive_read_support_format_7zip, lib.archive_read_support_format_cab,
          lib.archive_read_support_format_rar, lib.archive_read_support_format_rar5}) {
      support(a_);
    }
    const Utf8Names utf8;
    // Names in these archives of the time are cp932 (a ZIP entry flagged UTF-8 stays UTF-8).
    lib.archive_read_set_format_option(a_, "lha", "hdrcharset", "CP932");
    lib.archive_read_set_format_option(a_, "zip", "hdrcharset", "CP932");
  }
  ~ArchiveReader() { lib_.archive_read_free(a_); }
  ArchiveReader(const ArchiveReader&) = delete;
  ArchiveReader& operator=(const ArchiveReader&) = delete;

  bool Open() {
    // The opening chooses the filters, then fails when no format takes what they give.
    const int rc = lib_.archive_read_open(a_, this, nullptr, &ReadCallback, nullptr);
    compressed_ = lib_.archive_filter_code(a_, 0) > ARCHIVE_FILTER_NONE;
    return rc == ARCHIVE_OK;
  }

  // The next entry and its path (UTF-8): ARCHIVE_OK, ARCHIVE_WARN (a name not converted),
  // ARCHIVE_EOF after the last, or a failure.
  int Next(archive_entry*& entry, std::string& path) {
    const Utf8Names utf8;
    const int rc = lib_.archive_read_next_header(a_, &entry);
    if (rc >= ARCHIVE_WARN) {
      const char* name = lib_.archive_entry_pathname_utf8(entry);
      if (name == nullptr) name = lib_.archive_entry_pathname(entry);
      path = name == nullptr ? "" : name;
    }
    return rc;
  }

  const ArchiveFunctions& lib() const { return lib_; }
  archive* get() { return a_; }
  // Known once open: whether a filter undoes a compression.
  bool Compressed() const { return compressed_; }
  std::string Error() {
    const char* text = lib_.archive_error_string(a_);
    return text != nullptr ? text : "damaged archive";
  }

 private:
  static la_ssize_t ReadCallback(archive* a, void* self, const void** out) {
    auto& reader = *static_cast<ArchiveReader*>(self);
    const long long n = reader.source_.ReadBlock(reader.buffer_.data(), reader.buffer_.size());
    if (n < 0) {
      reader.lib_.archive_set_error(a, EIO, "%s", reader.source_.error().c_str());
      return -1;
    }
    *out = reader.buffer_.data();
    return static_cast<la_ssize_t>(n);
  }

  const ArchiveFunctions& lib_;
  ByteSource& source_;
  archive* a_ = lib_.archive_read_new();
  std::vector<char> buffer_;
  bool compressed_ = false;
};

// The data of the entry a reader stands at, at most `bound` bytes of it.
class MemberSource final : public ChunkedSource {
 public:
  MemberSource(ArchiveReader& reader, std::uint64_t size, std::uint64_t bound)
      : lib_(reader.lib()), a_(reader.get()), size_(size), bound_(bound) {}
  std::uint64_t size() const override { return size_; }
  bool Failed() const { return !error_.empty(); }

  static std::string OverBound(std::uint64_t bound) {
    return "larger than " + std::to_string(bound) + " bytes";
  }

 private:
  long long ReadSome(char* buffer, size_t n) override {
    const la_ssize_t r = lib_.archive_read_data(a_, buffer, n);
    if (r < 0) {
      const char* text = lib_.archive_error_string(a_);
      error_ = text != nullptr ? text : "unreadable member";
      return -1;
    }
    done_ += static_cast<std::uint64_t>(r);
    if (done_ > bound_) {
      error_ = OverBound(bound_);
      return -1;
    }
    return r;
  }

  const ArchiveFunctions& lib_;
  archive* a_;
  std::uint64_t size_;
  std::uint64_t bound_;
  std::uint64_t done_ = 0;
};

// Whether tar could take a stream beginning so: a block that starts with a zero byte (the
// end mark among them), or a header whose checksum field holds the sum of the block's bytes
// with that field counted as spaces, summed unsigned or, as some old tars did, signed. The
// field is read as libarchive's releases have read it: octal after blanks and maybe a sign,
// or base-256 (compared by its low four bytes) when its first byte has the high bit.
bool TarMayTake(std::string_view head) {
  constexpr size_t kBlock = 512;
  constexpr size_t kField = 148;
  constexpr size_t kFieldSize = 8;
  if (head.size() < kBlock) return false;
  if (head[0] == '\0') return true;
  std::int64_t unsigned_sum = 0;
  std::int64_t signed_sum = 0;
  for (size_t i = 0; i < kBlock; ++i) {
    const bool in_field = i >= kField && i < kField + kFieldSize;
    unsigned_sum += in_field ? ' ' : static_cast<unsigned char>(head[i]);
    signed_sum += in_field ? ' ' : static_cast<signed char>(head[i]);
  }
  const std::string_view field = head.substr(kField, kFieldSize);
  std::int64_t value = 0;
  bool negative = false;
  if ((static_cast<unsigned char>(field[0]) & 0x80) != 0) {
    for (size_t i = 4; i < kFieldSize; ++i) {
      value = value << 8 | static_cast<unsigned char>(field[i]);
    }
    value = static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
  } else {
    size_t i = std::min(field.find_first_not_of(" \t"), field.size());
    negative = i < field.size() && field[i] == '-';
    for (i += negative ? 1 : 0; i < field.size() && field[i] >= '0' && field[i] <= '7'; ++i) {
      value = value * 8 + (field[i] - '0');
    }
  }
  for (const std::int64_t sum : {unsigned_sum, signed_sum}) {
    if (sum == value || (negative && sum == -value)) return true;
  }
  return false;
}

// Whether a filter or a format turned on here could take a stream that begins with `head`.
// Each knows its own by the first bytes: a magic number, an LZH method at offset 2, a tar
// checksum, the "MZ" or ELF mark of a self-extracting program. This says yes to every one of
// those and to more, so that what it calls text libarchive calls text too, and such a stream
// is read without loading the library.
bool MayBeUnpacked(std::string_view head) {
  static constexpr std::array<std::string_view, 12> kStarts = {
      "\x1f",                            // gzip, compress
      "BZh",    "\xfd",                  // bzip2, xz
      "PK",     "7z",       "MSCF",      // zip, 7z, cab
      "Rar!",                            // rar, rar5
      "MZ",     "\x7f" "ELF",            // self-extracting archives
      "0707",   "\x71\xc7", "\xc7\x71"};  // cpio, ASCII and binary
  for (const std::string_view start : kStarts) {
    if (head.starts_with(start)) return true;
  }
  // lzma's dictionary sizes all have a zero low byte; LZH's method is "-l??-" at offset 2.
  if (head.size() > 1 && head[1] == '\0') return true;
  if (head.size() > 6 && head.substr(2, 2) == "-l" && head[6] == '-') return true;
  return TarMayTake(head);
}

enum class Content { Text, Archive, Compressed };

Content ContentOf(const ArchiveFunctions& lib, std::string_view head) {
  MemorySource memory(head);
  ArchiveReader reader(lib, memory, ArchiveReader::Formats::Archives);
  if (!reader.Open()) return reader.Compressed() ? Content::Compressed : Content::Text;
  archive_entry* entry = nullptr;
  std::string path;
  const int rc = reader.Next(entry, path);
  // An archive without members ends at once; text is no format at all.
  if (rc >= ARCHIVE_WARN || rc == ARCHIVE_EOF) return Content::Archive;
  return reader.Compressed() ? Content::Compressed : Content::Text;
}

bool ReadStream(const std::string& name, ByteSource& stream, InputVisitor& visitor,
                ArchiveLibraryGetter library, std::uint64_t bound, int depth);

bool ReadArchive(const ArchiveFunctions& lib, const std::string& name, ByteSource& stream,
                 InputVisitor& visitor, ArchiveLibraryGetter library, std::uint64_t bound,
                 int depth) {
  ArchiveReader reader(lib, stream, ArchiveReader::Formats::Archives);
  if (!reader.Open()) {
    visitor.Skip({name, reader.Error()});
    return true;
  }
  // A member that failed may leave the archive unreadable from there: it was told already.
  bool member_failed = false;
  while (true) {
    archive_entry* entry = nullptr;
    std::string path;
    const int rc = reader.Next(entry, path);
    if (rc == ARCHIVE_EOF) return true;
    if (rc < ARCHIVE_WARN) {
      if (!member_failed) visitor.Skip({name, "damaged archive: " + reader.Error()});
      return true;
    }
    member_failed = false;
    if (lib.archive_entry_filetype(entry) != AE_IFREG) continue;
    const std::string member = name + ":" + path;
    const auto size =
        lib.archive_entry_size_is_set(entry) != 0
            ? static_cast<std::uint64_t>(std::max<la_int64_t>(0, lib.archive_entry_size(entry)))
            : 0;
    if (LeavesArchive(path)) {
      visitor.Skip({member, "its path leaves the archive"});
    } else if (lib.archive_entry_is_encrypted(entry) != 0) {
      visitor.Skip({member, "encrypted"});
    } else if (size > bound) {
      visitor.Skip({member, MemberSource::OverBound(bound)});
    } else {
      MemberSource data(reader, size, bound);
      if (!ReadStream(member, data, visitor, library, bound, depth + 1)) return false;
      member_failed = data.Failed();
    }
  }
}

bool ReadCompressed(const ArchiveFunctions& lib, const std::string& name, ByteSource& stream,
                    InputVisitor& visitor, std::uint64_t bound) {
  ArchiveReader reader(lib, stream, ArchiveReader::Formats::Raw);
  archive_entry* entry = nullptr;
  std::string path;
  if (!reader.Open() || reader.Next(entry, path) < ARCHIVE_WARN) {
    visitor.Skip({name, reader.Error()});
    return true;
  }
  MemberSource data(reader, 0, bound);
  return visitor.Read(name + ":" + ContentName(name), data);
}

bool ReadStream(const std::string& name, ByteSource& stream, InputVisitor& visitor,
                ArchiveLibraryGetter library, std::uint64_t bound, int depth) {
  PeekedSource peeked(stream);
  if (peeked.Failed()) {
    visitor.Skip({name, stream.error()});
    return true;
  }
  if (MayBeUnpacked(peeked.Head())) {
    const ArchiveLibrary& loaded = library();
    if (loaded.functions() == nullptr) {
      visitor.Skip({name, "cannot be unpacked: " + loaded.error()});
      return true;
    }
    const ArchiveFunctions& lib = *loaded.functions();
    switch (ContentOf(lib, peeked.Head())) {
      case Content::Archive:
        if (depth >= kMostNested) {
          visitor.Skip({name, "archives nested too deep"});
          return true;
        }
        return ReadArchive(lib, name, peeked, visitor, library, bound, depth);
      case Content::Compressed:
        return ReadCompressed(lib, name, peeked, visitor, bound);
      case Content::Text:
        break;
    }
  }
  if (NamedAsArchive(name)) {
    visitor.Skip({name, "damaged archive: not in a form that can be read"});
    return true;
  }
  return visitor.Read(name, peeked);
}

}  // namespace

bool NamedAsArchive(std::string_view name) {
  static constexpr std::array<std::string_view, 14> kNames = {
      ".lzh", ".lha", ".zip", ".tar", ".tgz", ".tbz", ".tbz2", ".txz", ".gz", ".bz2", ".xz",
      ".7z",  ".rar", ".cab"};
  const std::string ext = AsciiLower(Extension(name));
  return std::find(kNames.begin(), kNames.end(), ext) != kNames.end();
}

bool ReadByContent(const std::string& name, ByteSource& source, InputVisitor& visitor,
                   std::uint64_t member_bound, ArchiveLibraryGetter library) {
  return ReadStream(name, source, visitor, library, member_bound, 0);
}

}  // namespace vorn::capture
