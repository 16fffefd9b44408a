#include "platform/forms/objects/PropertyTable.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace nomvex::forms {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A small control with the cases a table has to carry: bounds kept in the number type they
// arrive in, a bounded value whose setter checks it, a look read through a setter that may
// refuse it, a 16-bit step, and a label from the container, read into two members.
struct Gauge {
    Number low = std::int32_t{0};
    Number high = std::int32_t{55};  // a new instance leaves it as constructed
    std::int32_t level = 0;
    std::int16_t step = 0;
    std::int32_t look = 0;
    std::string label;
    std::string labelCopy;
    std::string name = "Gauge1";  // what the container calls it
    std::vector<std::string> log;

    void LookApplied() { log.push_back("apply look"); }
    void Repaint() { log.push_back("repaint"); }
};

template <typename T>
using Row = Property<Gauge, T>;

const Row<Number> kLow{
    .key = "Low",
    .fallback = std::int32_t{0},
    .member = Field<&Gauge::low>(),
};
const Row<Number> kHigh{
    .key = "High",
    .fallback = std::int32_t{100},
    .member = Field<&Gauge::high>(),
    .start = kUntouched,
};
const Row<std::int32_t> kLevel{
    .key = "Level",
    .fallback = 0,
    .member = Field<&Gauge::level>(),
    .check =
        [](Gauge& g, const std::int32_t& v) {
            const bool inside = v >= NumberValue(g.low) && v <= NumberValue(g.high);
            if (!inside) {
                g.log.push_back("refused level");
            }
            return inside;
        },
    .repaint = &Gauge::Repaint,
};
const Row<std::int16_t> kStep{
    .key = "Step",
    .fallback = std::int16_t{1},
    .member = Field<&Gauge::step>(),
    .repaint = &Gauge::Repaint,
};
const Row<std::int32_t> kLook{
    .key = "Look",
    .fallback = 0,
    .member = Field<&Gauge::look>(),
    .check =
        [](Gauge& g, const std::int32_t& v) {
            if (v > 7) {
                g.log.push_back("refused look");
                return false;
            }
            return true;
        },
    .then = &Gauge::LookApplied,
    .readThroughSetter = true,
    .start = 2,
};
const Row<std::string> kLabel{
    .key = "Label",
    .fallback = [](const Gauge& g) { return g.name; },
    .member = {.get = [](const Gauge& g) { return g.label; },
               .put =
                   [](Gauge& g, std::string v) {
                       g.log.push_back("label");
                       g.label = std::move(v);
                   }},
};
const Row<std::string> kLabelCopy{
    .key = "Label",
    .fallback = [](const Gauge& g) { return g.name; },
    .member = {.put =
                   [](Gauge& g, std::string v) {
                       g.log.push_back("label copy");
                       g.labelCopy = std::move(v);
                   }},
};

// Read in the order of its rows and written in another, with a row that is only read.
const PropertyTable<Gauge> kTable{
    [](Gauge& g, std::string_view key) { g.log.push_back("notice " + std::string(key)); },
    {kLow, kHigh, kLevel, kLabel, kLabelCopy, kLook, kStep},
    {kLow, kHigh, kLevel, kStep, kLabel, kLook}};

// Without a list of its own, every row that can be read back is written, in reading order.
const PropertyTable<Gauge> kOneOrder{[](Gauge&, std::string_view) {},
                                     {kLook, kLabelCopy, kStep, kLabel}};

TEST(PropertyTable, NumbersKeepTheTypeTheyArriveIn) {
    PropertyBag stored;
    stored.Set("low", 2.5);
    stored.Set("high", std::int16_t{50});
    Gauge g;
    kTable.Read(g, stored);
    EXPECT_EQ(g.low, Number(2.5));
    EXPECT_EQ(g.high, Number(std::int16_t{50}));

    PropertyBag saved;
    kTable.Write(g, saved);
    EXPECT_EQ(*saved.Find("low"), BagValue(2.5));
    EXPECT_EQ(*saved.Find("high"), BagValue(std::int16_t{50}));

    // From a setter, a 32-bit integer; missing from a bag, the default's type.
    EXPECT_TRUE(kTable.Assign(g, kLow, std::int32_t{5}));
    EXPECT_EQ(g.low, Number(std::int32_t{5}));
    kTable.Read(g, PropertyBag());
    EXPECT_EQ(g.low, Number(std::int32_t{0}));
    EXPECT_EQ(g.high, Number(std::int32_t{100}));

    // A value equal to its default as a number is left out, whatever its type.
    g.low = 0.0;
    g.high = std::int16_t{100};
    PropertyBag defaults;
    kTable.Write(g, defaults);
    EXPECT_FALSE(defaults.Has("low"));
    EXPECT_FALSE(defaults.Has("high"));
}

TEST(PropertyTable, ASetterChecksStoresNotifiesThenRepaints) {
    Gauge g;
    g.low = std::int32_t{10};
    g.high = 20.0;
    EXPECT_TRUE(kTable.Assign(g, kLevel, 20));
    EXPECT_EQ(g.level, 20);
    EXPECT_TRUE(kTable.Assign(g, kLook, 3));
    EXPECT_THAT(g.log, ElementsAre("notice Level", "repaint", "notice Look", "apply look"));

    // A refused value changes nothing and sends nothing.
    g.log.clear();
    EXPECT_FALSE(kTable.Assign(g, kLevel, 21));
    EXPECT_FALSE(kTable.Assign(g, kLevel, 9));
    EXPECT_FALSE(kTable.Assign(g, kLook, 9));
    EXPECT_EQ(g.level, 20);
    EXPECT_EQ(g.look, 3);
    EXPECT_THAT(g.log, ElementsAre("refused level", "refused level", "refused look"));
}

TEST(PropertyTable, ANarrowerIntegerRefusesWhatItCannotHold) {
    Gauge g;
    EXPECT_FALSE(kTable.Assign(g, kStep, std::int32_t{32768}));
    EXPECT_FALSE(kTable.Assign(g, kStep, std::int32_t{-32769}));
    EXPECT_EQ(g.step, 0);
    EXPECT_THAT(g.log, IsEmpty());
    EXPECT_TRUE(kTable.Assign(g, kStep, std::int32_t{-32768}));
    EXPECT_EQ(g.step, -32768);

    // In the bag it is a 16-bit integer; a stored value beyond 16 bits reads as the default.
    PropertyBag saved;
    kTable.Write(g, saved);
    EXPECT_EQ(*saved.Find("step"), BagValue(std::int16_t{-32768}));
    PropertyBag big;
    big.Set("step", std::int32_t{40000});
    kTable.Read(g, big);
    EXPECT_EQ(g.step, 1);
}

TEST(PropertyTable, ReadingFollowsItsOwnOrderAndGoesThroughSettersWhereTheRowsSay) {
    PropertyBag stored;
    stored.Set("look", std::int32_t{9});
    stored.Set("label", std::string("Fuel"));
    stored.Set("level", std::int32_t{500});  // read as stored, unchecked
    Gauge g;
    kTable.Read(g, stored);
    // The label twice, then the look through its setter, which refuses 9 and keeps the look.
    EXPECT_THAT(g.log, ElementsAre("label", "label copy", "refused look"));
    EXPECT_EQ(g.label, "Fuel");
    EXPECT_EQ(g.labelCopy, "Fuel");
    EXPECT_EQ(g.level, 500);
    EXPECT_EQ(g.look, 0);

    g.log.clear();
    stored.Set("look", std::int32_t{4});
    stored.Set("label", std::string());
    kTable.Read(g, stored);
    EXPECT_THAT(g.log, ElementsAre("label", "label copy", "notice Look", "apply look"));
    EXPECT_EQ(g.look, 4);

    // Written in the writing order, every value that is not its default.
    g.step = 3;
    g.label = "XY";
    PropertyBag saved;
    kTable.Write(g, saved);
    std::vector<std::string> keys;
    for (const auto& [key, value] : saved.Entries()) {
        keys.push_back(key);
    }
    EXPECT_THAT(keys, ElementsAre("level", "step", "label", "look"));

    PropertyBag inOneOrder;
    kOneOrder.Write(g, inOneOrder);
    keys.clear();
    for (const auto& [key, value] : inOneOrder.Entries()) {
        keys.push_back(key);
    }
    EXPECT_THAT(keys, ElementsAre("look", "step", "label"));
}

TEST(PropertyTable, GivesEachKeyOnceInLowerCaseForTheDescriptions) {
    std::vector<std::string> keys;
    for (const auto& key : kTable.Keys()) {
        keys.push_back(key.key);
        EXPECT_FALSE(key.keptForRoundTrips);
    }
    EXPECT_THAT(keys, ElementsAre("low", "high", "level", "label", "look", "step"));
}

TEST(PropertyTable, ANewInstanceTakesItsStartsWithoutNotices) {
    Gauge g;
    g.name = "Gauge7";
    kTable.InitNew(g);
    EXPECT_EQ(g.label, "Gauge7");  // from the container
    EXPECT_EQ(g.labelCopy, "Gauge7");
    EXPECT_EQ(g.step, 1);
    EXPECT_EQ(g.look, 2);                         // a start of its own, not through the setter
    EXPECT_EQ(g.high, Number(std::int32_t{55}));  // left as constructed
    EXPECT_THAT(g.log, ElementsAre("label", "label copy"));

    // Each row's default, as the bag keeps it.
    using Keyed = std::pair<std::string_view, BagValue>;
    std::vector<Keyed> defaults;
    for (const auto& row : kTable.Rows()) {
        defaults.emplace_back(row.key, row.Default(g));
    }
    EXPECT_THAT(defaults,
                ElementsAre(Keyed{"Low", std::int32_t{0}}, Keyed{"High", std::int32_t{100}},
                            Keyed{"Level", std::int32_t{0}}, Keyed{"Label", std::string("Gauge7")},
                            Keyed{"Label", std::string("Gauge7")}, Keyed{"Look", std::int32_t{0}},
                            Keyed{"Step", std::int16_t{1}}));
}

}  // namespace
}  // namespace nomvex::forms
