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
#include <QSplitter>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "quenvor/version.h"
#include "ui/ui_fonts.h"

namespace qv {

namespace {

QString u8(const char* text) {
    return QString::fromUtf8(text);
}

// A menu item; it stays disabled until its command is connected.
QAction* item(QMenu* menu, const char* name, const char* text,
              const QKeySequence& key = QKeySequence()) {
    auto* a = new QAction(u8(text), menu);
    a->setObjectName(QString::fromLatin1(name));
    a->setShortcut(key);
    a->setEnabled(false);
    menu->addAction(a);
    return a;
}

QMenu* menu(QMenuBar* bar, const char* name, const char* text) {
    QMenu* m = bar->addMenu(u8(text));
    m->setObjectName(QString::fromLatin1(name));
    return m;
}

// A command directly on the menu bar.
QAction* bar_item(QMenuBar* bar, const char* name, const char* text) {
    QAction* a = bar->addAction(u8(text));
    a->setObjectName(QString::fromLatin1(name));
    a->setEnabled(false);
    return a;
}

// A toolbar button with its icon and hint; disabled until connected.
QToolButton* tool(QToolBar* bar, const char* name, const char* icon, const char* hint) {
    auto* b = new QToolButton(bar);
    b->setObjectName(QString::fromLatin1(name));
    b->setIcon(QIcon(QStringLiteral(":/icons/%1.svg").arg(QLatin1String(icon))));
    b->setToolTip(u8(hint));
    b->setAutoRaise(true);
    // 22 x 22 as on the classic toolbar: all 27 buttons fit a 707-pixel window.
    b->setFixedSize(22, 22);
    b->setFocusPolicy(Qt::NoFocus);  // the edit control keeps the focus
    b->setEnabled(false);
    bar->addWidget(b);
    return b;
}

QLabel* label(const char* name, const char* text, QWidget* parent) {
    auto* l = new QLabel(u8(text), parent);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

QPlainTextEdit* text_area(const char* name, QWidget* parent) {
    auto* t = new QPlainTextEdit(parent);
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

    build_menus();
    build_toolbar();
    build_client();
    build_popups();
    build_status_bar();

    host_ = std::make_unique<QtHost>(
        HostWidgets{this, status_text_, Label_sts, Edit_Seq, Edit_Val, RichEdit_seq});
    engine_ = std::make_unique<Engine>(*host_);
    param_view_ = std::make_unique<ParamAreaView>(engine_->params, Memo_para);
    host_->set_before_box([this] { param_view_->refresh(); });

    connect_commands();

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

void TForm_Main::build_menus() {
    QMenuBar* bar = menuBar();

    File1 = menu(bar, "File1", "ファイル(&F)");
    Read_Seq = item(File1, "Read_Seq", "式データ読込(&O)...", Qt::Key_F1);
    Read_Para = item(File1, "Read_Para", "パラメータ読込(&P)...");
    Rd_Exe = item(File1, "Rd_Exe", "読込・実行(&R)...");
    File1->addSeparator();
    Save_ovr = item(File1, "Save_ovr", "上書き保存(&S)");
    Save_Seq = item(File1, "Save_Seq", "式データ保存(&A)...", Qt::Key_F2);
    Save_Para = item(File1, "Save_Para", "パラメータ保存(&M)...");
    File1->addSeparator();
    PrintSet = item(File1, "PrintSet", "プリンタ設定(&U)...");
    Print1 = item(File1, "Print1", "印刷(&L)...");
    File1->addSeparator();
    Exit1 = item(File1, "Exit1", "終了(&X)");

    Edit1 = menu(bar, "Edit1", "編集(&E)");
    Cut = item(Edit1, "Cut", "切り取り(&T)", QKeySequence::Cut);
    Copy = item(Edit1, "Copy", "コピー(&C)", QKeySequence::Copy);
    Paste = item(Edit1, "Paste", "貼り付け(&P)", QKeySequence::Paste);
    Edit1->addSeparator();
    Seq_Clr = item(Edit1, "Seq_Clr", "式データクリア", Qt::Key_F9);
    Seq_Ins = item(Edit1, "Seq_Ins", "式挿入", Qt::Key_F12);
    Edit1->addSeparator();
    Para_Clr = item(Edit1, "Para_Clr", "パラメータ初期化", Qt::Key_F10);
    Para_Del = item(Edit1, "Para_Del", "パラメータ削除", Qt::Key_F11);

    Calc1 = menu(bar, "Calc1", "計算(&C)");
    Calc = item(Calc1, "Calc", "単式計算", Qt::Key_F3);
    Calc1->addSeparator();
    Step = item(Calc1, "Step", "ステップ実行", Qt::Key_F4);
    Exe = item(Calc1, "Exe", "連続実行", Qt::Key_F5);
    Exe_pause = item(Calc1, "Exe_pause", "一時停止", Qt::Key_F6);
    Exe_restart = item(Calc1, "Exe_restart", "再開", Qt::Key_F7);
    Exe_Cancel = item(Calc1, "Exe_Cancel", "中止", Qt::Key_F8);

    N3 = menu(bar, "N3", "グラフ(&G)");
    Draw = item(N3, "Draw", "描画", Qt::Key_Insert);
    DGSet = item(N3, "DGSet", "設定...");
    N3->addSeparator();
    plt_dat_clr = item(N3, "plt_dat_clr", "グラフ・データクリア");

    Data1 = bar_item(bar, "Data1", "データ(&D)");

    Option1 = menu(bar, "Option1", "オプション(&O)");
    Setting = item(Option1, "Setting", "設定(&S)...");
    Font1 = item(Option1, "Font1", "フォント(&F)...");

    Help1 = bar_item(bar, "Help1", "ヘルプ(&H)");
}

void TForm_Main::build_toolbar() {
    ToolBar1 = new QToolBar(u8("ツールバー"), this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setMovable(false);
    ToolBar1->setFloatable(false);
    ToolBar1->setIconSize(QSize(16, 16));
    ToolBar1->toggleViewAction()->setEnabled(false);
    addToolBar(Qt::TopToolBarArea, ToolBar1);
    QToolBar* b = ToolBar1;

    TB_open = tool(b, "TB_open", "open", "式データ読込(F1)");
    TB_open_para = tool(b, "TB_open_para", "open_para", "パラメータ読込");
    TB_open_exe = tool(b, "TB_open_exe", "open_exe", "式データ読込・実行");
    TB_ovwrt = tool(b, "TB_ovwrt", "ovwrt", "上書き保存");
    TB_save = tool(b, "TB_save", "save", "式データ保存(F2)");
    TB_save_para = tool(b, "TB_save_para", "save_para", "パラメータ保存");
    TB_print = tool(b, "TB_print", "print", "印刷");
    b->addSeparator();
    TB_cut = tool(b, "TB_cut", "cut", "切り取り");
    TB_copy = tool(b, "TB_copy", "copy", "コピー");
    TB_paste = tool(b, "TB_paste", "paste", "貼り付け");
    b->addSeparator();
    TB_calc = tool(b, "TB_calc", "calc", "単式計算(F3)");
    TB_step = tool(b, "TB_step", "step", "ステップ実行(F4)");
    TB_cont_exe = tool(b, "TB_cont_exe", "cont_exe", "連続実行(F5)");
    TB_exe_pause = tool(b, "TB_exe_pause", "exe_pause", "一時停止(F6)");
    TB_exe_rest = tool(b, "TB_exe_rest", "exe_rest", "再開(F7)");
    TB_exe_can = tool(b, "TB_exe_can", "exe_can", "中止(F8)");
    b->addSeparator();
    TB_seq_clr = tool(b, "TB_seq_clr", "seq_clr", "式データクリア(F9)");
    TB_seq_ins = tool(b, "TB_seq_ins", "seq_ins", "式挿入(F12)");
    TB_pclr = tool(b, "TB_pclr", "pclr", "パラメータ初期化(F10)");
    TB_pdel = tool(b, "TB_pdel", "pdel", "パラメータ削除(F11)");
    b->addSeparator();
    TB_graph = tool(b, "TB_graph", "graph", "グラフ描画(INS)");
    TB_data = tool(b, "TB_data", "data", "出力データ表示");
    TB_clr = tool(b, "TB_clr", "clr", "グラフ・データクリア");
    b->addSeparator();
    TB_font = tool(b, "TB_font", "font", "フォント");
    TB_set = tool(b, "TB_set", "set", "設定");
    TB_help = tool(b, "TB_help", "help", "ヘルプ");
    TB_exit = tool(b, "TB_exit", "exit", "終了");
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
    RichEdit_seq = text_area("RichEdit_seq", central);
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
    Memo_para->installEventFilter(this);
}

void TForm_Main::build_popups() {
    PopupMenu1 = new QMenu(RichEdit_seq);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Pop1_Forming = item(PopupMenu1, "Pop1_Forming", "式整理");
    Pop1_subst = item(PopupMenu1, "Pop1_subst", "代入");
    Pop1_sqcpoy = item(PopupMenu1, "Pop1_sqcpoy", "式コピー");
    Pop1_cb_disp = item(PopupMenu1, "Pop1_cb_disp", "コピーバッファー内容");
    Pop1_lnsolv = item(PopupMenu1, "Pop1_lnsolv", "線形解放");
    PopupMenu1->addSeparator();
    PopupMenu1->addActions({Cut, Copy, Paste});
    PopupMenu1->addSeparator();
    Pop1_sqclr = item(PopupMenu1, "Pop1_sqclr", "式データクリア");
    Pop1_sqins = item(PopupMenu1, "Pop1_sqins", "式挿入");

    PopupMenu2 = new QMenu(Memo_para);
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    Pop2_psort = item(PopupMenu2, "Pop2_psort", "パラメータソート");
    Pop2_pclr = item(PopupMenu2, "Pop2_pclr", "パラメータ初期化");
    Pop2_pdel = item(PopupMenu2, "Pop2_pdel", "パラメータ削除");
    PopupMenu2->addSeparator();
    PopupMenu2->addActions({Cut, Copy, Paste});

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
    status_text_ = new QLabel(StatusBar1);
    status_text_->setObjectName(QStringLiteral("StatusBar1_text"));
    status_text_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    status_text_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    StatusBar1->addWidget(status_text_, 1);

    Label_sts = new QLabel(StatusBar1);
    Label_sts->setObjectName(QStringLiteral("Label_sts"));
    Label_sts->setMinimumWidth(
        QFontMetrics(Label_sts->font()).horizontalAdvance(u8("行番号: 000000")) + 16);
    Label_sts->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    StatusBar1->addPermanentWidget(Label_sts);
}

}  // namespace qv
