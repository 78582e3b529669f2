// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's controls and their layout; the commands are in
// form_main_commands.cpp.
#include "ui/form_main.h"

#include <QAction>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QSplitter>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "quenvor/version.h"
#include "ui/calc_history.h"
#include "ui/draw_graph.h"
#include "ui/help_window.h"
#include "ui/labels.h"
#include "ui/out_data.h"
#include "ui/run_view.h"
#include "ui/seq_editor.h"
#include "ui/ui_fonts.h"

namespace qv {

namespace {

QLabel* label(const char* name, const char* text, QWidget* parent) {
    return make_label(name, u8(text), parent);
}

QPlainTextEdit* text_area(const char* name, QWidget* parent, QPlainTextEdit* t = nullptr) {
    if (!t) t = new QPlainTextEdit(parent);
    t->setObjectName(QString::fromLatin1(name));
    t->setLineWrapMode(QPlainTextEdit::NoWrap);  // one screen line per line of text
    t->setFont(text_font(11));
    t->setTabStopDistance(4 * QFontMetricsF(t->font()).horizontalAdvance(QLatin1Char(' ')));
    t->setContextMenuPolicy(Qt::CustomContextMenu);
    return t;
}

// A titled pane of the splitter: a caption, a file name beside it, the text.
QWidget* pane(QLabel* caption, QLabel* file_name, QPlainTextEdit* text, QWidget* parent) {
    auto* w = new QWidget(parent);
    caption->setParent(w);
    file_name->setParent(w);
    text->setParent(w);
    QFont bold = caption->font();
    bold.setBold(true);
    caption->setFont(bold);
    file_name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto* head = new QHBoxLayout;
    head->setContentsMargins(2, 0, 2, 0);
    head->setSpacing(8);
    head->addWidget(caption);
    head->addWidget(file_name, 1);
    auto* v = new QVBoxLayout(w);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(3);
    v->addLayout(head);
    v->addWidget(text, 1);
    return w;
}

}  // namespace

TForm_Main::TForm_Main(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("Form_Main"));
    setWindowTitle(u8("Quenvor     Ver ") + QStringLiteral(QV_VERSION));
    setWindowIcon(QIcon(QStringLiteral(":/icons/calc.svg")));

    build_toolbar();
    build_client();
    build_popups();
    build_status_bar();
    build_commands();

    host_ = std::make_unique<QtHost>(
        HostWidgets{this, status_text_, Label_sts, Edit_Seq, Edit_Val, RichEdit_seq});
    engine_ = std::make_unique<Engine>(*host_);
    param_view_ = std::make_unique<ParamAreaView>(engine_->params, Memo_para);
    host_->set_before_box([this] {
        param_view_->refresh();
        if (run_view_) run_view_->before_box();
    });

    connect_run();
    graphs_ = new GraphWindows(*engine_, *host_, this);
    build_symbolic();
    // データ; OutDataWindows owns the output-data window.
    auto* data = new OutDataWindows(*engine_, *host_, this);
    data->set_run_active([this] { return run_->busy(); });
    commands_->connect(cmd::Data1, [data] { data->Data1Click(); });
    history_ = std::make_unique<CalcHistory>(CalcHistory::default_file());
    dialogs_ = standard_dialogs(this);
    dialogs_.help = [this](const QString& page) { show_help(page); };
    setAcceptDrops(true);
    RichEdit_seq->viewport()->installEventFilter(this);
    Memo_para->viewport()->installEventFilter(this);

    move(10, 10);
    resize(707, 500);
    RichEdit_seq->document()->setModified(false);
    Memo_para->document()->setModified(false);
    engine_->params.set_modified(false);
    Edit_Seq->setFocus();
}

TForm_Main::~TForm_Main() {
    stop_run();
}

QString TForm_Main::status_text() const {
    return status_text_->text();
}

void TForm_Main::build_toolbar() {
    ToolBar1 = new QToolBar(u8("ツールバー"), this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setMovable(false);
    ToolBar1->setFloatable(false);
    ToolBar1->setIconSize(QSize(16, 16));
    ToolBar1->toggleViewAction()->setEnabled(false);
    addToolBar(Qt::TopToolBarArea, ToolBar1);
}

void TForm_Main::build_client() {
    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("Panel_client"));

    Label_seq = label("Label_seq", "式", central);
    Edit_Seq = new QLineEdit(central);
    Edit_Seq->setObjectName(QStringLiteral("Edit_Seq"));
    Edit_Seq->setFont(text_font(11));
    Label_seq->setBuddy(Edit_Seq);

    Label_val = label("Label_val", "計算結果", central);
    Edit_Val = new QLineEdit(central);
    Edit_Val->setObjectName(QStringLiteral("Edit_Val"));
    Edit_Val->setFont(text_font(11));
    Edit_Val->setReadOnly(true);
    // Room for the longest number text (22 characters).
    Edit_Val->setMinimumWidth(QFontMetrics(Edit_Val->font()).horizontalAdvance(QString(22, '0')) +
                              12);
    Label_val->setBuddy(Edit_Val);

    auto* boxes = new QHBoxLayout;
    boxes->setSpacing(6);
    boxes->addWidget(Label_seq);
    boxes->addWidget(Edit_Seq, 1);
    boxes->addSpacing(10);
    boxes->addWidget(Label_val);
    boxes->addWidget(Edit_Val);

    Label_seq_head = label("Label_seq_head", "式データ", central);
    L_File_Name = label("L_File_Name", "", central);
    RichEdit_seq = text_area("RichEdit_seq", central, new SeqEditor(central));
    Label_para_head = label("Label_para_head", "パラメータ", central);
    L_PF_Name = label("L_PF_Name", "", central);
    Memo_para = text_area("Memo_para", central);

    Splitter1 = new QSplitter(Qt::Horizontal, central);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    Splitter1->setChildrenCollapsible(false);
    Splitter1->setHandleWidth(6);
    Splitter1->addWidget(pane(Label_seq_head, L_File_Name, RichEdit_seq, Splitter1));
    Splitter1->addWidget(pane(Label_para_head, L_PF_Name, Memo_para, Splitter1));
    Splitter1->setStretchFactor(0, 3);
    Splitter1->setStretchFactor(1, 2);
    Splitter1->setSizes({410, 270});

    auto* v = new QVBoxLayout(central);
    v->setContentsMargins(6, 6, 6, 2);
    v->setSpacing(6);
    v->addLayout(boxes);
    v->addWidget(Splitter1, 1);
    setCentralWidget(central);

    Edit_Seq->installEventFilter(this);
    RichEdit_seq->installEventFilter(this);
    Memo_para->installEventFilter(this);
}

void TForm_Main::build_popups() {
    PopupMenu1 = new QMenu(RichEdit_seq);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));

    PopupMenu2 = new QMenu(Memo_para);
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));

    auto attach = [](QPlainTextEdit* text, QMenu* popup) {
        connect(text, &QWidget::customContextMenuRequested, popup,
                [text, popup](QPoint pos) { popup->popup(text->viewport()->mapToGlobal(pos)); });
    };
    attach(RichEdit_seq, PopupMenu1);
    attach(Memo_para, PopupMenu2);
}

void TForm_Main::build_status_bar() {
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    setStatusBar(StatusBar1);

    // The simple text lives in a label rather than in showMessage(), which
    // any menu hover would wipe.
    status_text_ = make_label("StatusBar1_text", QString(), StatusBar1);
    status_text_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    status_text_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    StatusBar1->addWidget(status_text_, 1);

    Label_sts = make_label("Label_sts", QString(), StatusBar1);
    Label_sts->setMinimumWidth(
        QFontMetrics(Label_sts->font()).horizontalAdvance(u8("行番号: 000000")) + 16);
    Label_sts->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    StatusBar1->addPermanentWidget(Label_sts);
}

}  // namespace qv
