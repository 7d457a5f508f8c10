/*
 * Answers requests of other programs from the shared item table and feeds delivered lines to the
 * parser. Answer checks topic and item before it looks at the operation, so an unknown name is
 * refused whatever was asked. A poke goes on to Deliver, where a single loop empties the queue
 * even when parsing lets more lines in. Type sends its text to the connection that attached last.
 */
#include "mainwin/link_endpoint.h"

#include <utility>

namespace vorn::mainwin {

namespace link = platform::link;

LinkEndpoint::LinkEndpoint(LinkItems& items, Parse parse, Push push)
    : items_(items), parse_(std::move(parse)), push_(std::move(push)) {
  // Answer refuses an item that Get cannot find, so this one has to exist before the first poke.
  items_.Set(kMainTopic, kDeliveryItem, "");
}

link::Reply LinkEndpoint::Answer(const link::Request& request, std::uint64_t connection) {
  if (!items_.HasTopic(request.topic)) return {false, std::string(link::kUnknownTopic)};
  std::optional<std::string> value = items_.Get(request.topic, request.item);
  if (!value) return {false, std::string(link::kUnknownItem)};
  if (request.op == link::Operation::Request) return {true, std::move(*value)};
  const bool delivery =
      link::SameName(request.topic, kMainTopic) && link::SameName(request.item, kDeliveryItem);
  if (request.op == link::Operation::Attach) {
    if (!delivery || !push_) return {false, std::string(link::kNotAttachable)};
    const std::uint64_t before = std::exchange(attached_, connection);
    if (before != 0 && before != connection) {
      push_(before, std::string(1, link::kDetachedFrame) + std::string(link::kReplaced));
    }
    return {true, {}};
  }
  if (!delivery) return {false, std::string(link::kNotPokeable)};
  Deliver(request.data, connection);
  return {true, {}};
}

void LinkEndpoint::Ended(std::uint64_t connection) {
  // Lines still waiting share ownership of their encoding, so they outlive this entry.
  encodings_.erase(connection);
  if (attached_ == connection) attached_ = 0;
}

bool LinkEndpoint::Type(std::string_view utf8) {
  if (attached_ == 0) return false;
  if (push_(attached_, std::string(1, link::kTypeFrame) + std::string(utf8))) return true;
  attached_ = 0;
  return false;
}

void LinkEndpoint::Deliver(std::string line, std::uint64_t connection) {
  Encoding& encoding = encodings_[connection];
  if (!encoding) encoding = std::make_shared<text::IncomingEncoding>();
  waiting_.push_back({std::move(line), encoding});
  // A delivery during the parse of an earlier line waits for the loop below.
  if (parsing_) return;
  // The destructor also clears the flag when the parser throws; otherwise later deliveries would
  // queue and never be parsed.
  struct Parsing {
    bool& flag;
    explicit Parsing(bool& f) : flag(f) { flag = true; }
    ~Parsing() { flag = false; }
  } parsing(parsing_);
  while (!waiting_.empty()) {
    Waiting next = std::move(waiting_.front());
    waiting_.pop_front();
    items_.Set(kMainTopic, kDeliveryItem, next.line);
    parse_(next.line, *next.encoding);
  }
}

}  // namespace vorn::mainwin
