/*
 * Tests the model behind a list of drives, with volumes made up in memory in place of real mounts.
 * The model gets its volumes from a source function and asks it again on Refresh(), so a test
 * mounts or pulls out a drive by changing machine.volumes in between. The tests follow the choice:
 * set from a start path, moved by Choose(), and kept on the same volume when the list changes
 * around it.
 */
#include "platform/forms/files/DriveListModel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace nomvex::forms {
namespace {

const Volume kRoot{"/", "", "ext4", "/dev/sda2"};
const Volume kHome{"/home", "", "ext4", "/dev/sda3"};
const Volume kStick{"/media/ann/STICK", "STICK", "vfat", "/dev/sdb1"};

// A source whose volumes a test changes between readings.
struct Machine {
    std::vector<Volume> volumes;
    DriveListModel::VolumeSource Source() {
        // Captures this and copies the volumes at each call, so later changes are seen. The
        // Machine must outlive any model that still calls the source.
        return [this] { return volumes; };
    }
};

std::vector<std::string> MountPoints(const DriveListModel& model) {
    std::vector<std::string> points;
    for (std::size_t i = 0; i < model.Count(); ++i) {
        points.push_back(model.VolumeAt(i).mountPoint);
    }
    return points;
}

TEST(DriveListModel, StartsOnTheVolumeHoldingTheStartPath) {
    Machine machine{{kRoot, kHome, kStick}};
    struct Case {
        std::string start;
        int chosen;
    };
    // "/home/ann/Photos" lies under both "/" and "/home", and the closer mount point wins, giving
    // 1. "/etc" lies only under "/", giving 0.
    for (const auto& [start, chosen] :
         {Case{"/home/ann/Photos", 1}, Case{"/media/ann/STICK", 2}, Case{"/etc", 0}}) {
        EXPECT_EQ(DriveListModel(machine.Source(), start).Chosen(), chosen) << start;
    }
    // Held by none: the first; no volumes or no source: none.
    machine.volumes = {kHome, kStick};
    EXPECT_EQ(DriveListModel(machine.Source(), "/etc").Chosen(), 0);
    machine.volumes = {};
    EXPECT_EQ(DriveListModel(machine.Source(), "/etc").Chosen(), -1);
    EXPECT_EQ(DriveListModel(machine.Source(), "/etc").Drive(), "");
    EXPECT_EQ(DriveListModel(nullptr, "/").Count(), 0u);
}

TEST(DriveListModel, ChoosingTellsWhetherTheChoiceChanged) {
    Machine machine{{kRoot, kHome}};
    DriveListModel model(machine.Source(), "/");
    EXPECT_FALSE(model.Choose(0));  // already chosen
    EXPECT_TRUE(model.Choose(1));
    EXPECT_EQ(model.Drive(), "/home");
    // With two volumes the valid indexes are 0 and 1; these are the nearest on either side.
    for (int outside : {-1, 2}) {
        EXPECT_FALSE(model.Choose(outside));
        EXPECT_EQ(model.Chosen(), 1);
    }
    EXPECT_EQ(model.IndexHolding("/home/ann"), 1);
    // A relative path lies on no volume, even with "/" in the list.
    EXPECT_EQ(model.IndexHolding("relative"), -1);
}

TEST(DriveListModel, ReadingAgainKeepsTheChosenVolume) {
    Machine machine{{kRoot, kStick}};
    DriveListModel model(machine.Source(), "/media/ann/STICK/DCIM");
    ASSERT_EQ(model.Drive(), "/media/ann/STICK");

    // A volume mounted meanwhile comes in before it: the choice follows the stick.
    machine.volumes = {kRoot, kHome, kStick};
    model.Refresh();
    EXPECT_EQ(MountPoints(model), (std::vector<std::string>{"/", "/home", "/media/ann/STICK"}));
    EXPECT_EQ(model.Chosen(), 2);

    // The stick pulled out: it stays, last, and chosen, until the user picks another.
    machine.volumes = {kRoot, kHome};
    model.Refresh();
    EXPECT_EQ(MountPoints(model), (std::vector<std::string>{"/", "/home", "/media/ann/STICK"}));
    EXPECT_EQ(model.Drive(), "/media/ann/STICK");
    EXPECT_EQ(model.VolumeAt(2).label, "STICK");

    // The stick stayed only for being chosen, so the reading after this choice drops it.
    EXPECT_TRUE(model.Choose(0));
    model.Refresh();
    EXPECT_EQ(MountPoints(model), (std::vector<std::string>{"/", "/home"}));
    EXPECT_EQ(model.Chosen(), 0);
}

}  // namespace
}  // namespace nomvex::forms
