/*
 * Keeps a small table of named values, each either stored or computed by a reader when asked. Set
 * and Serve create or change an entry through Find, and Get returns the reader's result in
 * preference to the stored value.
 */
#include "mainwin/link_items.h"

#include "platform/link_protocol.h"

namespace vorn::mainwin {

using platform::link::SameName;

LinkItems::Item* LinkItems::Find(std::string_view topic, std::string_view item) {
  for (Item& i : items_) {
    if (SameName(i.topic, topic) && SameName(i.item, item)) return &i;
  }
  return nullptr;
}

const LinkItems::Item* LinkItems::Find(std::string_view topic, std::string_view item) const {
  return const_cast<LinkItems*>(this)->Find(topic, item);
}

void LinkItems::Set(std::string_view topic, std::string_view item, std::string value) {
  if (Item* found = Find(topic, item)) {
    found->value = std::move(value);
    // Without this an earlier Serve would go on hiding the value just stored.
    found->read = nullptr;
    return;
  }
  items_.push_back({std::string(topic), std::string(item), std::move(value), nullptr});
}

void LinkItems::Serve(std::string_view topic, std::string_view item,
                      std::function<std::string()> read) {
  if (Item* found = Find(topic, item)) {
    found->read = std::move(read);
    return;
  }
  items_.push_back({std::string(topic), std::string(item), {}, std::move(read)});
}

std::optional<std::string> LinkItems::Get(std::string_view topic, std::string_view item) const {
  const Item* found = Find(topic, item);
  // An empty result means there is no such item; an item with empty text still returns a string.
  if (!found) return std::nullopt;
  return found->read ? found->read() : found->value;
}

bool LinkItems::HasTopic(std::string_view topic) const {
  for (const Item& i : items_) {
    if (SameName(i.topic, topic)) return true;
  }
  return false;
}

}  // namespace vorn::mainwin
