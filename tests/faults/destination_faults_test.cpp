// The destination page's register and delete under every single file failure: the route
// file holds the old points or the new ones, and the message says which.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "pages/messages.h"
#include "tests/faults/fault_matrix.h"
#include "tests/pages/page_fixture.h"

namespace pages {
namespace {

class DestinationFaults : public PageTest {
 protected:
  void SetUp() override {
    testing_support::RouteFileContent content = DestinationOnly(1, 10800000, 4200000, "Home");
    content.waypoint_flag = 1;
    content.waypoint_x = 11000000;
    content.waypoint_y = 4100000;
    content.waypoint_name = "Shop";
    card.RouteFile(content);
    old_bytes_ = RouteBytes();
  }
  void Restore() {
    card.WriteFile(kRouteFile, old_bytes_);
    platform.message_box.shown.clear();
    StartOnDestinationPage();
  }
  // The message shown after the write (the first box is the question).
  std::u16string After() const {
    const auto& shown = platform.message_box.shown;
    return shown.size() > 1 ? shown.back().Text() : u"";
  }
  // What the card must be told for its route file's bytes. A register ends with its
  // panel's "done" text; a delete shows nothing when all went well.
  void ExpectMessageMatchesTheCard(const std::string& new_bytes, bool with_panel) {
    const std::string now = RouteBytes();
    ASSERT_TRUE(now == old_bytes_ || now == new_bytes) << "the route file is neither old nor new";
    if (now == old_bytes_) {
      EXPECT_EQ(After(), kRouteNotWritten);
      ++outcomes_["not written"];
    } else if (After().empty()) {
      if (with_panel) {
        EXPECT_EQ(window->stMessage1->Caption(), kWritingDone);
      }
      ++outcomes_["written"];
    } else {
      EXPECT_EQ(After(), kRouteWrittenDespiteError);
      ++outcomes_["written despite an error"];
    }
  }
  // Every outcome was reached by some failure.
  void ExpectEveryOutcome() const {
    for (const char* outcome : {"not written", "written", "written despite an error"})
      EXPECT_GT(outcomes_.count(outcome), 0u) << outcome;
  }

  std::string old_bytes_;
  std::map<std::string, int> outcomes_;
};

TEST_F(DestinationFaults, RegisterLeavesOldOrNewPointsAndSaysWhich) {
  const auto type_new_destination = [&] { TypeFields("edDes", {u"139", u"45", u"30.0", u"35", u"40", u"0.0"}); };
  // The route file as a register without failures leaves it.
  Restore();
  type_new_destination();
  Register();
  const std::string new_bytes = RouteBytes();
  ASSERT_NE(new_bytes, old_bytes_);

  fault::RunEveryFault(
      card.host_root(),
      [&] {
        Restore();
        type_new_destination();
      },
      [&] { Register(); }, [&](const fault::Case&) { ExpectMessageMatchesTheCard(new_bytes, true); });
  ExpectEveryOutcome();
}

TEST_F(DestinationFaults, DeleteLeavesOldOrNewPointsAndSaysWhich) {
  Restore();
  Delete(*window->btnDesDelete);
  const std::string new_bytes = RouteBytes();
  ASSERT_NE(new_bytes, old_bytes_);

  fault::RunEveryFault(
      card.host_root(), [&] { Restore(); }, [&] { Delete(*window->btnDesDelete); },
      [&](const fault::Case&) { ExpectMessageMatchesTheCard(new_bytes, false); });
  ExpectEveryOutcome();
}

}  // namespace
}  // namespace pages
