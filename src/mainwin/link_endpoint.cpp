#include "mainwin/link_endpoint.h"

#include <utility>

namespace vorn::mainwin {

namespace link = platform::link;

LinkEndpoint::LinkEndpoint(LinkItems& items, Parse parse)
    : items_(items), parse_(std::move(parse)) {
  items_.Set(kMainTopic, kDeliveryItem, "");
}

link::Reply LinkEndpoint::Answer(const link::Request& request, std::uint64_t connection) {
  if (!items_.HasTopic(request.topic)) return {false, std::string(link::kUnknownTopic)};
  std::optional<std::string> value = items_.Get(request.topic, request.item);
  if (!value) return {false, std::string(link::kUnknownItem)};
  if (request.op == link::Operation::Request) return {true, std::move(*value)};
  if (!link::SameName(request.topic, kMainTopic) || !link::SameName(request.item, kDeliveryItem)) {
    return {false, std::string(link::kNotPokeable)};
  }
  Deliver(request.data, connection);
  return {true, {}};
}

void LinkEndpoint::Ended(std::uint64_t connection) { encodings_.erase(connection); }

void LinkEndpoint::Deliver(std::string line, std::uint64_t connection) {
  Encoding& encoding = encodings_[connection];
  if (!encoding) encoding = std::make_shared<text::IncomingEncoding>();
  waiting_.push_back({std::move(line), encoding});
  // A delivery during the parse of an earlier line waits for the loop below.
  if (parsing_) return;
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
