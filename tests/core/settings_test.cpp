// SPDX-License-Identifier: GPL-3.0-or-later
// The default settings, one record per engine.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/engine.h"
#include "core/settings.h"
#include "support/fake_host.h"

namespace qv {
namespace {

TEST(Settings, FreshEngineStartsWithTheDefaults) {
    testing::FakeHost host;
    Engine e(host);
    const Settings& s = e.settings;
    EXPECT_EQ(s.digit, 5);
    EXPECT_EQ(s.disp_form, DispForm::exponent);
    EXPECT_EQ(s.dgt_auto, 1);
    EXPECT_EQ(s.rd_buf, 300);
    EXPECT_EQ(s.sol_siz, 128);
    EXPECT_EQ(s.pn_buf, 17);
    EXPECT_EQ(s.grf_cnt, 100);
    EXPECT_EQ(s.redfnc_bf, 100);
    EXPECT_EQ(s.algbf_lng, 32);
    EXPECT_EQ(s.plt_siz, 4);
    EXPECT_EQ(s.pbf_siz, 100);
    EXPECT_EQ(s.ovwrite, 0);
    EXPECT_EQ(s.after, 0);
    EXPECT_EQ(s.conf, 1);
    EXPECT_EQ(s.plt_add, 0);
    EXPECT_EQ(s.path, std::filesystem::current_path().string());
    EXPECT_EQ(e.line_no, 0);
    EXPECT_TRUE(e.msg.empty());
}

TEST(Settings, EnginesSideBySideKeepTheirOwnRecords) {
    testing::FakeHost h1, h2;
    Engine a(h1), b(h2);
    a.settings.digit = 9;
    a.msg = "detail";
    EXPECT_EQ(b.settings.digit, 5);
    EXPECT_TRUE(b.msg.empty());
}

// Files written before stay readable only while the block keeps this order.
TEST(Settings, FileBlockKeepsItsOrder) {
    std::vector<std::string_view> names;
    for (const SettingDecl* f : file_settings)
        names.push_back(f->name);
    EXPECT_EQ(names, (std::vector<std::string_view>{"disp_form", "ovwrite", "after", "digit",
                                                    "rd_buf", "sol_siz", "pn_buf", "grf_cnt",
                                                    "redfnc_bf", "pbf_siz", "algbf_lng"}));
}

TEST(Settings, DefaultsLieWithinTheirRanges) {
    for (const auto& decl : setting_decls) {
        const int32_t d = setting_default(decl);
        EXPECT_TRUE(d >= decl.taken.min && d <= decl.taken.max) << decl.name;
        EXPECT_TRUE(d >= decl.dialog.min && d <= decl.dialog.max) << decl.name;
    }
}

// Each declaration reaches its own member: a value set through one declaration
// is read back through it and through no other.
TEST(Settings, FieldsByNameAreTheirMembers) {
    for (const auto& decl : setting_decls) {
        ASSERT_EQ(setting_decl(decl.name), &decl) << decl.name;
        Settings s;
        const int32_t v = decl.taken.max;
        decl.member.set(s, v);
        EXPECT_EQ(decl.member.get(s), v) << decl.name;
        for (const auto& other : setting_decls) {
            if (&other == &decl) continue;
            EXPECT_EQ(other.member.get(s), setting_default(other))
                << decl.name << " changed " << other.name;
        }
    }
    EXPECT_EQ(setting_decl("path"), nullptr);
    EXPECT_EQ(setting_decl("digits"), nullptr);
}

std::string source_text(const char* path) {
    std::ifstream in(std::string(QV_SOURCE_DIR) + "/" + path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// What --set takes: each declared setting and path.
std::set<std::string> declared_fields() {
    std::set<std::string> declared{"path"};
    for (const auto& decl : setting_decls)
        declared.insert(std::string(decl.name));
    return declared;
}

// The shell completion offers what --set takes.
TEST(Settings, CompletionOffersEveryField) {
    const std::string all = source_text("packaging/quenvor-cli.bash");
    std::smatch m;
    ASSERT_TRUE(std::regex_search(all, m, std::regex("local fields=\"([^\"]*)\"")));
    std::set<std::string> offered;
    std::istringstream words(m[1].str());
    for (std::string w; words >> w;)
        offered.insert(w);
    EXPECT_EQ(offered, declared_fields());
}

// quenvor-cli(1) names what --set takes: one ".BR name" line each after the
// option's first sentence.
TEST(Settings, ManualPageNamesEveryField) {
    std::istringstream page(source_text("packaging/quenvor-cli.1.in"));
    std::string line;
    while (std::getline(page, line) && line != "Sets a field of the settings record by its name:") {
    }
    ASSERT_TRUE(page) << "the --set item lost its first sentence";
    std::set<std::string> named;
    while (std::getline(page, line) && line.starts_with(".BR ")) {
        std::istringstream words(line.substr(4));
        std::string name;
        words >> name;
        named.insert(name);
    }
    EXPECT_EQ(named, declared_fields());
}

}  // namespace
}  // namespace qv
