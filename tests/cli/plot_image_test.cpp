// SPDX-License-Identifier: GPL-3.0-or-later
// --plot-image draws the graph window's chart into a file, without a display.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <QColor>
#include <QImage>

#include <nlohmann/json.hpp>

#include "cli_runner.h"

namespace qv::testing {
namespace {

namespace fs = std::filesystem;

struct PlotImage : ::testing::Test {
    fs::path dir = fs::temp_directory_path() / ("qv-plot-" + std::to_string(::getpid()));
    void SetUp() override {
        fs::create_directories(dir);
        unsetenv("DISPLAY");  // no display: the picture is drawn off screen
        unsetenv("QT_QPA_PLATFORM");
    }
    void TearDown() override { fs::remove_all(dir); }
    std::string seq() const { return (fs::path(QV_FIXTURES) / "plot_two.SEQ").string(); }
};

int count_pixels(const QImage& img, QColor c) {
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixelColor(x, y) == c) ++n;
    return n;
}

// Two kinds, red on the left axis and blue on the right: both colours are
// drawn, in the chart's size.
TEST_F(PlotImage, APngOfTheChartHoldsBothKindsColours) {
    const std::string png = (dir / "two.png").string();
    const auto r = run_cli({"run", seq(), "--plot-image", png});
    ASSERT_EQ(r.status, 0) << r.err;
    const QImage img(QString::fromStdString(png));
    ASSERT_FALSE(img.isNull());
    EXPECT_EQ(img.width(), 680);
    EXPECT_EQ(img.height(), 396);
    // Three points of 3 x 3 pixels each, whole or cut by the plot's edge.
    EXPECT_GE(count_pixels(img, QColor(255, 0, 0)), 9);
    EXPECT_GE(count_pixels(img, QColor(0, 0, 255)), 9);
    EXPECT_EQ(count_pixels(img, QColor(0, 128, 0)), 0);
}

TEST_F(PlotImage, SvgAndRefusals) {
    const std::string svg = (dir / "two.svg").string();
    auto r = run_cli({"run", seq(), "--plot-image", svg});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_GT(fs::file_size(svg), 1000u);

    r = run_cli({"run", seq(), "--plot-image", (dir / "two.jpg").string()});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find(".png or .svg"), std::string::npos);
    r = run_cli({"run", seq(), "--plot-image", (dir / "none" / "two.png").string()});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("cannot write"), std::string::npos);
    EXPECT_FALSE(fs::exists(dir / "none"));
    r = run_cli({"run", seq(), "--axis", "x=cubic"});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("lin or log"), std::string::npos);
}

// A write that fails halfway (here: the file size limit, as a full disk
// would) is reported and leaves the earlier picture as it was.
TEST_F(PlotImage, AFailedWriteKeepsTheEarlierFile) {
    const std::string png = (dir / "keep.png").string();
    ASSERT_EQ(run_cli({"run", seq(), "--plot-image", png}).status, 0);
    const auto before = fs::file_size(png);
    ASSERT_GT(before, 4000u);

    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    const auto old_handler = std::signal(SIGXFSZ, SIG_IGN);  // a write gets EFBIG instead
    rlimit small = old;
    small.rlim_cur = 2000;
    setrlimit(RLIMIT_FSIZE, &small);
    const auto r = run_cli({"run", seq(), "--axis", "x=log", "--plot-image", png});
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, old_handler);

    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("cannot write"), std::string::npos) << r.err;
    EXPECT_EQ(fs::file_size(png), before);
    EXPECT_FALSE(QImage(QString::fromStdString(png)).isNull());
    size_t files = 0;
    for ([[maybe_unused]] const auto& f : fs::directory_iterator(dir))
        ++files;
    EXPECT_EQ(files, 1u);  // no temporary left behind
}

// --plot-size sets the picture's size and the resolution it records; other
// forms are refused.
TEST_F(PlotImage, PlotSizeSetsThePicturesSizeAndResolution) {
    const std::string png = (dir / "sized.png").string();
    auto r = run_cli({"run", seq(), "--plot-size", "900x500@300", "--plot-image", png});
    ASSERT_EQ(r.status, 0) << r.err;
    const QImage img(QString::fromStdString(png));
    EXPECT_EQ(img.size(), QSize(900, 500));
    EXPECT_EQ(img.dotsPerMeterX(), qRound(300 / 0.0254));
    EXPECT_GE(count_pixels(img, QColor(255, 0, 0)), 9);
    for (const char* bad : {"900", "900x", "x500", "10x10", "900x500@", "900x500@5", "9e2x500",
                            "900x500x2", "-900x500"}) {
        r = run_cli({"run", seq(), "--plot-size", bad, "--plot-image", png});
        EXPECT_EQ(r.status, 2) << bad;
        EXPECT_NE(r.err.find("--plot-size"), std::string::npos) << bad;
    }
}

// Manual ranges the axis option accepts, however narrow or wide, draw (the
// process is capped in memory and processor time, so a runaway fails rather
// than hangs) with readable labels.
TEST_F(PlotImage, NarrowAndExtremeRangesDrawWithLabels) {
    const fs::path data = dir / "tiny.csv";
    std::ofstream(data) << "x,y\n0,1E-15\n1,1.5E-15\n2,2E-15\n";
    const struct {
        const char* axis;
        size_t index;       // of the axis in the transcript
        const char* first;  // its first tick label
    } cases[] = {
        {"y1=lin,1E-15,2E-15", 1, "1.0e-15"},         {"y1=lin,0,1E-15", 1, "0"},
        {"y1=lin,1E-300,2E-300", 1, "1.0e-300"},      {"x=lin,1E-13,2E-13", 0, "1.0e-13"},
        {"y1=lin,-1E308,1E308", 1, "-1.0e308"},       {"y1=log,1E-300,1E300", 1, "1e-300"},
        {"x=lin,1,1.0000000001", 0, "1.00000000000"},
    };
    rlimit old_as{}, old_cpu{};
    getrlimit(RLIMIT_AS, &old_as);
    getrlimit(RLIMIT_CPU, &old_cpu);
    rlimit as = old_as, cpu = old_cpu;
    as.rlim_cur = 4ull << 30;
    cpu.rlim_cur = 120;
    setrlimit(RLIMIT_AS, &as);
    setrlimit(RLIMIT_CPU, &cpu);
    for (const auto& c : cases) {
        const std::string png = (dir / "range.png").string();
        const auto r = run_cli({"--json", "--data", data.string(), "--axis", c.axis, "--plot-image",
                                png, "calc", "0"});
        EXPECT_EQ(r.status, 0) << c.axis << r.err;
        const auto t = nlohmann::json::parse(r.out, nullptr, false);
        ASSERT_FALSE(t.is_discarded()) << c.axis;
        const auto& axis = t["graph"]["axes"][c.index];
        EXPECT_TRUE(axis["manual"].get<bool>()) << c.axis;
        ASSERT_GE(axis["ticks"].size(), 2u) << c.axis;
        EXPECT_EQ(axis["ticks"][0], c.first) << c.axis;
        EXPECT_FALSE(QImage(QString::fromStdString(png)).isNull()) << c.axis;
    }
    setrlimit(RLIMIT_AS, &old_as);
    setrlimit(RLIMIT_CPU, &old_cpu);
}

// Many points make a small SVG: one path of markers per series, not an
// element per point.
TEST_F(PlotImage, ManyPointsMakeACompactSvg) {
    const fs::path data = dir / "many.csv";
    {
        std::ofstream out(data);
        out << "x,a,b\n";
        for (int i = 0; i < 20000; ++i)
            out << i << ',' << (i % 997) << ',' << -(i % 503) << '\n';
    }
    const std::string svg = (dir / "many.svg").string();
    const auto r = run_cli({"--data", data.string(), "--plot-image", svg, "calc", "0"});
    ASSERT_EQ(r.status, 0) << r.err;
    std::ifstream in(svg);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_LT(text.size(), 3'000'000u);
    size_t paths = 0;
    for (size_t at = text.find("<path"); at != std::string::npos; at = text.find("<path", at + 1))
        ++paths;
    EXPECT_LT(paths, 40u);  // the frame, the grid and axes, and one per series
    size_t rects = 0;
    for (size_t at = text.find("<rect"); at != std::string::npos; at = text.find("<rect", at + 1))
        ++rects;
    EXPECT_LT(rects, 40u);
}

// The commands but --plot-image start without Qt: the loader's own record
// of the libraries it loads (LD_DEBUG) names none of Qt's, and names them
// for --plot-image.
TEST_F(PlotImage, OnlyThePlotImageLoadsQt) {
    const CliCall traced{.env = {"LD_DEBUG=libs"}};
    const std::vector<std::vector<std::string>> commands = {
        {"calc", "1+1"}, {"run", seq()}, {"expand", "(a+b)*(a-b)"}, {"--json", "run", seq()}};
    for (const auto& args : commands) {
        const auto r = run_program(traced, args);
        EXPECT_EQ(r.status, 0) << args[0];
        EXPECT_EQ(r.err.find("libQt6"), std::string::npos) << args[0];
    }
    const auto r = run_program(traced, {"run", seq(), "--plot-image", (dir / "q.png").string()});
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.err.find("libQt6Core"), std::string::npos);
}

// quenvor-cli loads its drawing module from the folder beside its own file
// and nowhere else: not beside itself, not from the current folder, PATH or
// LD_LIBRARY_PATH, and only a module of its own version.
TEST_F(PlotImage, TheModuleComesOnlyFromTheProgramsOwnPlace) {
    const fs::path bin = dir / "bin", cwd = dir / "cwd", libs = dir / "libs";
    const fs::path right = fs::weakly_canonical(bin / QV_PLOT_MODULE_DIR) / "quenvor-plot.so";
    for (const auto& d : {bin, cwd, libs})
        fs::create_directories(d);
    fs::copy_file(QV_CLI_PATH, bin / "quenvor-cli");
    for (const auto& d : {bin, cwd, libs})
        fs::copy_file(QV_FAKE_PLOT_MODULE, d / "quenvor-plot.so");
    const std::string png = (cwd / "out.png").string();
    CliCall call{
        .program = (bin / "quenvor-cli").string(),
        .dir = cwd.string(),
        .env = {"LD_LIBRARY_PATH=" + libs.string(), "PATH=" + bin.string() + ":" + cwd.string()}};

    auto r = run_program(call, {"run", seq(), "--plot-image", png});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("cannot write " + png + ": cannot load " + right.string()),
              std::string::npos)
        << r.err;
    EXPECT_FALSE(fs::exists(png));

    fs::create_directories(right.parent_path());
    fs::copy_file(QV_FAKE_PLOT_MODULE, right);
    r = run_program(call, {"run", seq(), "--plot-image", png});
    EXPECT_EQ(r.status, 0) << r.err;
    std::ifstream in(png);
    std::string text;
    std::getline(in, text);
    EXPECT_EQ(text, "fake module");  // the one in its place was used
    fs::remove(png);

    call.env.push_back("QV_FAKE_PLOT_VERSION=0.1");
    r = run_program(call, {"run", seq(), "--plot-image", png});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find(right.string() + " is of version 0.1, not "), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(png));
}

// Started through a symbolic link, the program still finds the module beside
// its real file.
TEST_F(PlotImage, ALinkToTheProgramFindsTheModuleOfItsFile) {
    fs::create_symlink(QV_CLI_PATH, dir / "quenvor-cli");
    const std::string png = (dir / "linked.png").string();
    const auto r = run_program({.program = (dir / "quenvor-cli").string(), .dir = dir.string()},
                               {"run", seq(), "--plot-image", png});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_FALSE(QImage(QString::fromStdString(png)).isNull());
}

}  // namespace
}  // namespace qv::testing
