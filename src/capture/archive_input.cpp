#include "capture/archive_input.h"

#include <archive.h>
#include <archive_entry.h>
#include <locale.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>
#include <vector>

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

  ArchiveReader(ByteSource& source, Formats formats) : source_(source), buffer_(kChunkBytes) {
    archive_read_support_filter_gzip(a_);
    archive_read_support_filter_bzip2(a_);
    archive_read_support_filter_xz(a_);
    archive_read_support_filter_lzma(a_);
    archive_read_support_filter_compress(a_);
    if (formats == Formats::Raw) {
      archive_read_support_format_raw(a_);
      return;
    }
    for (const auto support : {archive_read_support_format_lha, archive_read_support_format_zip,
                               archive_read_support_format_tar, archive_read_support_format_cpio,
                               archive_read_support_format_7zip, archive_read_support_format_cab,
                               archive_read_support_format_rar, archive_read_support_format_rar5}) {
      support(a_);
    }
    const Utf8Names utf8;
    // Names in these archives of the time are cp932 (a ZIP entry flagged UTF-8 stays UTF-8).
    archive_read_set_format_option(a_, "lha", "hdrcharset", "CP932");
    archive_read_set_format_option(a_, "zip", "hdrcharset", "CP932");
  }
  ~ArchiveReader() { archive_read_free(a_); }
  ArchiveReader(const ArchiveReader&) = delete;
  ArchiveReader& operator=(const ArchiveReader&) = delete;

  bool Open() {
    // The opening chooses the filters, then fails when no format takes what they give.
    const int rc = archive_read_open(a_, this, nullptr, &ReadCallback, nullptr);
    compressed_ = archive_filter_code(a_, 0) > ARCHIVE_FILTER_NONE;
    return rc == ARCHIVE_OK;
  }

  // The next entry and its path (UTF-8): ARCHIVE_OK, ARCHIVE_WARN (a name not converted),
  // ARCHIVE_EOF after the last, or a failure.
  int Next(archive_entry*& entry, std::string& path) {
    const Utf8Names utf8;
    const int rc = archive_read_next_header(a_, &entry);
    if (rc >= ARCHIVE_WARN) {
      const char* name = archive_entry_pathname_utf8(entry);
      if (name == nullptr) name = archive_entry_pathname(entry);
      path = name == nullptr ? "" : name;
    }
    return rc;
  }

  archive* get() { return a_; }
  // Known once open: whether a filter undoes a compression.
  bool Compressed() const { return compressed_; }
  std::string Error() {
    const char* text = archive_error_string(a_);
    return text != nullptr ? text : "damaged archive";
  }

 private:
  static la_ssize_t ReadCallback(archive* a, void* self, const void** out) {
    auto& reader = *static_cast<ArchiveReader*>(self);
    const long long n = reader.source_.ReadBlock(reader.buffer_.data(), reader.buffer_.size());
    if (n < 0) {
      archive_set_error(a, EIO, "%s", reader.source_.error().c_str());
      return -1;
    }
    *out = reader.buffer_.data();
    return static_cast<la_ssize_t>(n);
  }

  ByteSource& source_;
  archive* a_ = archive_read_new();
  std::vector<char> buffer_;
  bool compressed_ = false;
};

// The data of the entry a reader stands at, at most `bound` bytes of it.
class MemberSource final : public ChunkedSource {
 public:
  MemberSource(archive* a, std::uint64_t size, std::uint64_t bound)
      : a_(a), size_(size), bound_(bound) {}
  std::uint64_t size() const override { return size_; }
  bool Failed() const { return !error_.empty(); }

  static std::string OverBound(std::uint64_t bound) {
    return "larger than " + std::to_string(bound) + " bytes";
  }

 private:
  long long ReadSome(char* buffer, size_t n) override {
    const la_ssize_t r = archive_read_data(a_, buffer, n);
    if (r < 0) {
      const char* text = archive_error_string(a_);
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

  archive* a_;
  std::uint64_t size_;
  std::uint64_t bound_;
  std::uint64_t done_ = 0;
};

enum class Content { Text, Archive, Compressed };

Content ContentOf(std::string_view head) {
  if (head.empty()) return Content::Text;
  MemorySource memory(head);
  ArchiveReader reader(memory, ArchiveReader::Formats::Archives);
  if (!reader.Open()) return reader.Compressed() ? Content::Compressed : Content::Text;
  archive_entry* entry = nullptr;
  std::string path;
  const int rc = reader.Next(entry, path);
  // An archive without members ends at once; text is no format at all.
  if (rc >= ARCHIVE_WARN || rc == ARCHIVE_EOF) return Content::Archive;
  return reader.Compressed() ? Content::Compressed : Content::Text;
}

bool ReadStream(const std::string& name, ByteSource& stream, InputVisitor& visitor,
                std::uint64_t bound, int depth);

bool ReadArchive(const std::string& name, ByteSource& stream, InputVisitor& visitor,
                 std::uint64_t bound, int depth) {
  ArchiveReader reader(stream, ArchiveReader::Formats::Archives);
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
    if (archive_entry_filetype(entry) != AE_IFREG) continue;
    const std::string member = name + ":" + path;
    const auto size = archive_entry_size_is_set(entry) != 0
                          ? static_cast<std::uint64_t>(std::max<la_int64_t>(0, archive_entry_size(entry)))
                          : 0;
    if (LeavesArchive(path)) {
      visitor.Skip({member, "its path leaves the archive"});
    } else if (archive_entry_is_encrypted(entry) != 0) {
      visitor.Skip({member, "encrypted"});
    } else if (size > bound) {
      visitor.Skip({member, MemberSource::OverBound(bound)});
    } else {
      MemberSource data(reader.get(), size, bound);
      if (!ReadStream(member, data, visitor, bound, depth + 1)) return false;
      member_failed = data.Failed();
    }
  }
}

bool ReadCompressed(const std::string& name, ByteSource& stream, InputVisitor& visitor,
                    std::uint64_t bound) {
  ArchiveReader reader(stream, ArchiveReader::Formats::Raw);
  archive_entry* entry = nullptr;
  std::string path;
  if (!reader.Open() || reader.Next(entry, path) < ARCHIVE_WARN) {
    visitor.Skip({name, reader.Error()});
    return true;
  }
  MemberSource data(reader.get(), 0, bound);
  return visitor.Read(name + ":" + ContentName(name), data);
}

bool ReadStream(const std::string& name, ByteSource& stream, InputVisitor& visitor,
                std::uint64_t bound, int depth) {
  PeekedSource peeked(stream);
  if (peeked.Failed()) {
    visitor.Skip({name, stream.error()});
    return true;
  }
  switch (ContentOf(peeked.Head())) {
    case Content::Archive:
      if (depth >= kMostNested) {
        visitor.Skip({name, "archives nested too deep"});
        return true;
      }
      return ReadArchive(name, peeked, visitor, bound, depth);
    case Content::Compressed:
      return ReadCompressed(name, peeked, visitor, bound);
    case Content::Text:
      break;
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
                   std::uint64_t member_bound) {
  return ReadStream(name, source, visitor, member_bound, 0);
}

}  // namespace vorn::capture
