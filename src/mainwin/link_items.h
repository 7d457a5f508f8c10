// The items other programs can read or poke through the link endpoint, by topic and item
// name: values kept here (the delivered line, the list window's last copied text) and
// values read from their owner when asked (the main window's text boxes). Values are cp932.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorn::mainwin {

inline constexpr std::string_view kMainTopic = "frmMAIN";
inline constexpr std::string_view kDeliveryItem = "txtDDE";
inline constexpr std::string_view kIdItem = "txtID";
inline constexpr std::string_view kHandleItem = "txtHAN";
inline constexpr std::string_view kMemoItem = "txtMEMO";
inline constexpr std::string_view kDataListTopic = "frmDATALIST";
inline constexpr std::string_view kDataListItem = "txtDATALIST";

class LinkItems {
 public:
  // An item whose value is kept here; creates it when new.
  void Set(std::string_view topic, std::string_view item, std::string value);
  // An item whose value is read from `read` each time it is asked.
  void Serve(std::string_view topic, std::string_view item, std::function<std::string()> read);

  // Names are compared without regard to ASCII case.
  std::optional<std::string> Get(std::string_view topic, std::string_view item) const;
  bool HasTopic(std::string_view topic) const;

 private:
  struct Item {
    std::string topic;
    std::string item;
    std::string value;
    std::function<std::string()> read;
  };
  Item* Find(std::string_view topic, std::string_view item);
  const Item* Find(std::string_view topic, std::string_view item) const;

  std::vector<Item> items_;
};

}  // namespace vorn::mainwin
