/*
 * Tests the endpoint through which another program reads the window's items, delivers lines and is
 * sent typed text. Requests read from LinkItems; a poke of the delivery item stores the line there
 * and hands it to the parse callback given at construction. The endpoint keeps state for each
 * connection number: the encoding its lines have settled, and which connection is attached as the
 * terminal. Ended drops that state, so a number that is used again starts afresh. No real
 * connection is involved, since replies are returned and pushes go to a callback.
 */
#include "mainwin/link_endpoint.h"

#include <gtest/gtest.h>

namespace vorn::mainwin {
namespace {

namespace link = platform::link;

TEST(LinkEndpoint, RequestsAndPokesAreAnsweredByItem) {
  LinkItems items;
  std::string id = "PCA00001";
  // Serve registers a function that is asked at each request, so a reply follows the current
  // value; Set on the next line stores a fixed text.
  items.Serve(kMainTopic, kIdItem, [&id] { return id; });
  items.Set(kDataListTopic, kDataListItem, "");
  std::vector<std::string> parsed;
  LinkEndpoint endpoint(items, [&parsed](std::string_view line, text::IncomingEncoding&) { parsed.emplace_back(line); });

  // The cases run in this order on one endpoint: the delivery item reads empty before the poke and
  // "line one" after it. The second case shows that topic and item match in either letter case.
  struct Case {
    link::Request request;
    bool ok;
    std::string data;
  } cases[] = {
      {{link::Operation::Request, "frmMAIN", "txtID", ""}, true, "PCA00001"},
      {{link::Operation::Request, "FRMMAIN", "TXTID", ""}, true, "PCA00001"},
      {{link::Operation::Request, "frmDATALIST", "txtDATALIST", ""}, true, ""},
      {{link::Operation::Request, "frmMAIN", "txtDDE", ""}, true, ""},
      {{link::Operation::Poke, "frmMAIN", "txtDDE", "line one"}, true, ""},
      {{link::Operation::Request, "frmMAIN", "txtDDE", ""}, true, "line one"},
      {{link::Operation::Request, "frmOTHER", "txtID", ""}, false, "unknown topic"},
      {{link::Operation::Request, "frmMAIN", "txtNONE", ""}, false, "unknown item"},
      {{link::Operation::Poke, "frmMAIN", "txtID", "X"}, false, "item cannot be poked"},
      {{link::Operation::Poke, "frmDATALIST", "txtDATALIST", "X"}, false, "item cannot be poked"},
  };
  for (const Case& c : cases) {
    const link::Reply reply = endpoint.Answer(c.request, 1);
    EXPECT_EQ(reply.ok, c.ok) << c.request.topic << "!" << c.request.item;
    EXPECT_EQ(reply.data, c.data) << c.request.topic << "!" << c.request.item;
  }
  // Just the accepted poke reached the parser; the two refused ones did not.
  EXPECT_EQ(parsed, std::vector<std::string>{"line one"});
  EXPECT_EQ(id, "PCA00001");

  // The list window's copied text, once set, is what a request reads.
  items.Set(kDataListTopic, kDataListItem, "PCA00002");
  EXPECT_EQ(endpoint.Answer({link::Operation::Request, "frmDATALIST", "txtDATALIST", ""}, 1).data,
            "PCA00002");
}

TEST(LinkEndpoint, ALineArrivingDuringAParseWaitsForIt) {
  LinkItems items;
  std::vector<std::string> log;
  // The callback needs the endpoint that is being constructed with it, so it goes through a
  // pointer that is set before the first delivery.
  LinkEndpoint* self = nullptr;
  LinkEndpoint endpoint(items, [&](std::string_view line, text::IncomingEncoding&) {
    // Logs the delivery item beside the line, to show that the item belongs to the line being
    // parsed.
    log.push_back("begin " + std::string(line) + " dde=" + *items.Get(kMainTopic, kDeliveryItem));
    // Events run inside the parse, and another program delivers meanwhile.
    if (line == "1") {
      // Both calls return while "1" is still being parsed. The lines wait and are then taken in
      // order of arrival, whichever connection sent them.
      self->Deliver("2", 2);
      self->Deliver("3", 1);
    }
    log.push_back("end " + std::string(line));
  });
  self = &endpoint;
  endpoint.Deliver("1", 1);
  // "begin 2 dde=2" matters: "3" had already arrived by then, so the item is set when a line's
  // turn comes and not on arrival.
  EXPECT_EQ(log, (std::vector<std::string>{"begin 1 dde=1", "end 1", "begin 2 dde=2", "end 2",
                                           "begin 3 dde=3", "end 3"}));
}

TEST(LinkEndpoint, EachConnectionKeepsTheEncodingItsLinesSettled) {
  LinkItems items;
  std::vector<std::string> parsed;
  LinkEndpoint endpoint(items, [&parsed](std::string_view line, text::IncomingEncoding& encoding) {
    parsed.push_back(encoding.ToCp932(line));
  });
  const std::string alpha = "\xCE\xB1";  // "α" in UTF-8, "ﾎｱ" in cp932
  // These bytes are recognised as UTF-8 and settle the encoding of connection 1. Its next line,
  // which could be read either way, is then converted as UTF-8, while the same two bytes on
  // connection 2 pass unchanged as cp932.
  endpoint.Deliver("会", 1);
  endpoint.Deliver(alpha, 1);
  endpoint.Deliver(alpha, 2);
  endpoint.Ended(1);
  endpoint.Deliver(alpha, 1);  // a new connection under a number seen before starts afresh
  EXPECT_EQ(parsed, (std::vector<std::string>{text::Cp932("会"), text::Cp932("α"), alpha, alpha}));
}

}  // namespace
}  // namespace vorn::mainwin

namespace vorn::mainwin {
namespace {

// Attaching makes a connection the terminal that Type sends to. Pushed bodies start with T for
// typed text and with D for the notice that another session has taken over.
TEST(LinkEndpoint, TheLatestAttachedSessionIsTheTerminal) {
  LinkItems items;
  items.Set(kMainTopic, kIdItem, "");
  std::vector<std::pair<std::uint64_t, std::string>> pushed;
  bool reachable = true;
  LinkEndpoint endpoint(
      items, [](std::string_view, text::IncomingEncoding&) {},
      [&](std::uint64_t connection, std::string_view body) {
        pushed.emplace_back(connection, body);
        return reachable;
      });
  EXPECT_FALSE(endpoint.Attached());
  // Without an attached session Type gives false and pushes nothing; the list below has no entry
  // for this call.
  EXPECT_FALSE(endpoint.Type("PCV00001\r"));
  const link::Request attach{link::Operation::Attach, "FRMMAIN", "txtdde", ""};
  EXPECT_EQ(endpoint.Answer({link::Operation::Attach, "frmMAIN", "txtID", ""}, 1).data, "item cannot be attached");
  EXPECT_TRUE(endpoint.Answer(attach, 1).ok);
  EXPECT_TRUE(endpoint.Type("PCV00001\r"));
  EXPECT_TRUE(endpoint.Answer(attach, 2).ok);  // a second session takes over; the first is told
  EXPECT_TRUE(endpoint.Type("ab"));
  EXPECT_EQ(pushed, (std::vector<std::pair<std::uint64_t, std::string>>{
                        {1, "TPCV00001\r"}, {1, "Danother session is the terminal now"}, {2, "Tab"}}));
  // Ended clears the terminal only if that connection still holds it.
  endpoint.Ended(1);  // the one told has gone: the second stays
  EXPECT_TRUE(endpoint.Attached());
  reachable = false;  // gone without a word yet
  // The failed push is how the endpoint learns that the session is gone; it then detaches it by
  // itself.
  EXPECT_FALSE(endpoint.Type("c"));
  EXPECT_FALSE(endpoint.Attached());
}

}  // namespace
}  // namespace vorn::mainwin
