#include "mainwin/link_endpoint.h"

#include <utility>

namespace vorn::mainwin {

namespace link = platform::link;

LinkEndpoint::LinkEndpoint(LinkItems& items, std::function<void(std::string_view)> parse)
    : items_(items), parse_(std::move(parse)) {
  items_.Set(kMainTopic, kDeliveryItem, "");
}

link::Reply LinkEndpoint::Answer(const link::Request& request) {
  if (!items_.HasTopic(request.topic)) return {false, std::string(link::kUnknownTopic)};
  std::optional<std::string> value = items_.Get(request.topic, request.item);
  if (!value) return {false, std::string(link::kUnknownItem)};
  if (request.op == link::Operation::Request) return {true, std::move(*value)};
  if (!link::SameName(request.topic, kMainTopic) || !link::SameName(request.item, kDeliveryItem)) {
    return {false, std::string(link::kNotPokeable)};
  }
  Deliver(request.data);
  return {true, {}};
}

void LinkEndpoint::Deliver(std::string line) {
  waiting_.push_back(std::move(line));
  // A delivery during the parse of an earlier line waits for the loop below.
  if (parsing_) return;
  struct Parsing {
    bool& flag;
    explicit Parsing(bool& f) : flag(f) { flag = true; }
    ~Parsing() { flag = false; }
  } parsing(parsing_);
  while (!waiting_.empty()) {
    std::string next = std::move(waiting_.front());
    waiting_.pop_front();
    items_.Set(kMainTopic, kDeliveryItem, next);
    parse_(next);
  }
}

}  // namespace vorn::mainwin
