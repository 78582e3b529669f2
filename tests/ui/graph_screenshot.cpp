// SPDX-License-Identifier: GPL-3.0-or-later
// quenvor-graph-screenshot OUT.png [DATA.png]: the graph window after a run
// (F5) of a little expression data with two plots, drawn into a PNG for the
// README; with DATA.png also the output-data window (データ) of the same run,
// the statistics of its second column shown.
#include <clocale>
#include <cstdio>

#include <QApplication>
#include <QEventLoop>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QTimer>

#include "ui/draw_graph.h"
#include "ui/form_main.h"
#include "ui/out_data.h"
#include "ui/ui_fonts.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    QApplication::setApplicationName(QStringLiteral("Quenvor"));
    qv::apply_ui_font(app);
    if (argc < 2) {
        std::fprintf(stderr, "usage: quenvor-graph-screenshot OUT.png [DATA.png]\n");
        return 2;
    }

    qv::TForm_Main form;
    form.rich_edit_seq()->setPlainText(
        QString::fromUtf8("# RC 回路の充電: コンデンサの電圧 v と電流 i (mA)\n"
                          "R = 4700;\n"
                          "C = 2.2E-6;\n"
                          "tau = R*C;\n"
                          "for(k = 0; k <= 40; k = k + 1){\n"
                          "    t = k*0.5;\n"
                          "    v = 5*(1 - EXP(-t*1E-3/tau));\n"
                          "    i = 5/R*EXP(-t*1E-3/tau)*1E3;\n"
                          "    plot(t, v);\n"
                          "    plot(t, i, 2, 1);\n"
                          "}\n"));
    form.show();
    form.host().set_box_presenter([](const qv::BoxRequest& r) { return r.default_answer; });
    QEventLoop loop;
    QObject::connect(&form, &qv::TForm_Main::run_ended, &loop, &QEventLoop::quit);
    form.ExeClick();
    loop.exec();

    form.item(qv::cmd::Draw)->trigger();  // 描画
    auto* graphs = form.findChild<qv::GraphWindows*>();
    qv::TDraw_Graph* graph = graphs->graph();
    QTimer::singleShot(200, &loop, &QEventLoop::quit);
    loop.exec();

    auto save = [](QWidget* w, const char* path) {
        if (w->grab().save(QString::fromLocal8Bit(path), "PNG")) return true;
        std::fprintf(stderr, "quenvor-graph-screenshot: cannot write %s\n", path);
        return false;
    };
    if (!save(graph, argv[1])) return 1;
    if (argc < 3) return 0;

    form.item(qv::cmd::Data1)->trigger();  // データ
    qv::TOut_Data* data = form.findChild<qv::OutDataWindows*>()->window();
    data->StringGrid1SelectCell(2, 1);
    QTimer::singleShot(200, &loop, &QEventLoop::quit);
    loop.exec();
    return save(data, argv[2]) ? 0 : 1;
}
