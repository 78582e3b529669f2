// SPDX-License-Identifier: GPL-3.0-or-later
// TQV_Set, the settings dialog.
#include "ui/qv_setting.h"

#include <array>
#include <charconv>
#include <filesystem>
#include <new>
#include <system_error>

#include <QCheckBox>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QVBoxLayout>

#include "core/error_report.h"
#include "graph/plot_buffers.h"
#include "ui/fit_caption.h"
#include "ui/labels.h"

namespace qv {

namespace {

constexpr auto dialog_fields = [] {
    constexpr size_t n = [] {
        size_t k = 0;
        for (const auto& f : setting_decls)
            k += f.place != DialogPlace::none;
        return k;
    }();
    std::array<const SettingDecl*, n> out{};
    size_t k = 0;
    for (const auto& f : setting_decls)
        if (f.place != DialogPlace::none) out[k++] = &f;
    return out;
}();

QString qs(std::string_view t) {
    return QString::fromUtf8(t.data(), static_cast<qsizetype>(t.size()));
}

bool is_enter(QEvent* event) {
    if (event->type() != QEvent::KeyPress) return false;
    const int k = static_cast<QKeyEvent*>(event)->key();
    return k == Qt::Key_Return || k == Qt::Key_Enter;
}

// A group of radio buttons, each storing its value into `field` when chosen.
QGroupBox* choice(const char* title, std::initializer_list<std::pair<QRadioButton*, int>> buttons,
                  int32_t& field, QWidget* parent) {
    auto* box = new QGroupBox(u8(title), parent);
    auto* lay = new QVBoxLayout(box);
    for (auto [b, value] : buttons) {
        b->setParent(box);
        lay->addWidget(b);
        b->setChecked(field == value);
        QObject::connect(b, &QRadioButton::toggled, box, [&field, v = value](bool on) {
            if (on) field = v;
        });
    }
    return box;
}

std::string trimmed(const QString& t) {
    return t.trimmed().toStdString();
}

}  // namespace

std::span<const SettingDecl* const> setting_fields() {
    return dialog_fields;
}

std::optional<int32_t> setting_value(const SettingDecl& f, const QString& text) {
    const std::string s = text.trimmed().toStdString();
    int32_t v = 0;
    const char* first = s.data();
    const char* last = s.data() + s.size();
    if (first != last && *first == '+') ++first;
    const auto r = std::from_chars(first, last, v);
    if (s.empty() || r.ec != std::errc() || r.ptr != last) return std::nullopt;
    if (v < f.dialog.min || v > f.dialog.max) return std::nullopt;
    return v;
}

TQV_Set::TQV_Set(Engine& engine, const Dialogs& dialogs, QWidget* parent)
    : QDialog(parent), e_(engine), dialogs_(dialogs) {
    setObjectName(QStringLiteral("QV_Set"));
    setWindowTitle(u8("設定"));
    Settings& s = e_.settings;

    auto* show = new QGroupBox(u8("表示形式"), this);
    auto* show_lay = new QGridLayout(show);
    auto* buffers = new QGroupBox(u8("バッファー"), this);
    auto* buf_lay = new QFormLayout(buffers);
    buf_lay->setLabelAlignment(Qt::AlignLeft);
    int row = 0;
    for (const SettingDecl* f : dialog_fields) {
        auto* edit = new QLineEdit(QString::number(f->member.get(s)), this);
        edit->setObjectName(QStringLiteral("Edit_") + qs(f->name));
        edit->setAlignment(Qt::AlignRight);
        edit->setMaxLength(11);
        edit->setFixedWidth(fontMetrics().horizontalAdvance(QStringLiteral("00000000")) + 12);
        edit->installEventFilter(this);
        edits_.push_back(edit);
        if (f->place == DialogPlace::display) {
            const std::string name = "Label_" + std::string(f->name);
            show_lay->addWidget(make_label(name.c_str(), qs(f->label), show), row, 0);
            show_lay->addWidget(edit, row++, 1);
        } else {
            // The parameter count's label follows the display choice below.
            const bool pbf = f->member == &Settings::pbf_siz;
            QLabel* l = make_label(pbf ? "Label11" : nullptr, qs(f->label), buffers);
            if (pbf) Label11 = l;
            buf_lay->addRow(l, edit);
        }
    }
    QLineEdit* const Edit_pbf_siz = edit_of(&Settings::pbf_siz);
    QLineEdit* const Edit_grf_cnt = edit_of(&Settings::grf_cnt);
    QLineEdit* const Edit_plt_siz = edit_of(&Settings::plt_siz);

    // 表示: digits and the display form.
    auto* dgt_auto = new QCheckBox(u8("桁数自動設定"), show);
    dgt_auto->setObjectName(QStringLiteral("CB_dgt_auto"));
    dgt_auto->setChecked(s.dgt_auto != 0);
    connect(dgt_auto, &QCheckBox::toggled, this, [&s](bool on) { s.dgt_auto = on ? 1 : 0; });
    show_lay->addWidget(dgt_auto, row++, 0, 1, 2);
    for (auto [name, text, value] :
         {std::tuple{"RB_exponent", "指数形式", DispForm::exponent},
          std::tuple{"RB_integer", "整数形式", DispForm::integer},
          std::tuple{"RB_int_delimit", "整数（区切り）", DispForm::delimited}}) {
        QRadioButton* b = radio_button(name, text, show);
        b->setChecked(s.disp_form == value);
        connect(b, &QRadioButton::toggled, this, [&s, v = value](bool on) {
            if (on) s.disp_form = v;
        });
        show_lay->addWidget(b, row++, 0, 1, 2);
    }

    auto pbf_enabled = [this, &s, Edit_pbf_siz] {
        Label11->setEnabled(s.after == 1);
        Edit_pbf_siz->setEnabled(s.after == 1);
    };
    QRadioButton* respct = radio_button("RB_respct", "逐次表示", this);
    QRadioButton* after = radio_button("RB_after", "計算後一括", this);
    QRadioButton* conf = radio_button("RB_conf", "確認表示あり", this);
    QRadioButton* noconf = radio_button("RB_noconf", "確認表示なし", this);
    auto* right = new QVBoxLayout;
    right->addWidget(choice("write文の出力",
                            {{radio_button("RB_ovwrite", "上書き", this), 1},
                             {radio_button("RB_append", "追加", this), 0}},
                            s.ovwrite, this));
    right->addWidget(choice("パラメータ表示", {{respct, 0}, {after, 1}}, s.after, this));
    right->addWidget(choice("確認表示", {{conf, 1}, {noconf, 0}}, s.conf, this));
    right->addWidget(choice("プロット方法",
                            {{radio_button("RB_plt_init", "計算時初期化", this), 0},
                             {radio_button("RB_plt_add", "追加・上書き（初期化なし）", this), 1}},
                            s.plt_add, this));
    right->addStretch(1);
    connect(respct, &QRadioButton::toggled, this, pbf_enabled);
    connect(after, &QRadioButton::toggled, this, pbf_enabled);
    pbf_enabled();

    // Held points keep the buffers they were made with.
    if (e_.plots && (e_.plots->plt_data == 1 || e_.plots->plt_src == src_data_file)) {
        Edit_grf_cnt->setEnabled(false);
        Edit_plt_siz->setEnabled(false);
    }

    Edit_path = new QLineEdit(QString::fromStdString(s.path), this);
    Edit_path->setObjectName(QStringLiteral("Edit_path"));
    Edit_path->setToolTip(u8("Enter で確定、ダブルクリックでファイルから選択"));
    Edit_path->installEventFilter(this);
    auto* path_row = new QHBoxLayout;
    path_row->addWidget(make_label("Label_path", u8("パス名"), this));
    path_row->addWidget(Edit_path, 1);

    Button_ok = new QPushButton(u8("ＯＫ"), this);
    Button_ok->setObjectName(QStringLiteral("Button_ok"));
    Button_can = new QPushButton(u8("キャンセル"), this);
    Button_can->setObjectName(QStringLiteral("Button_can"));
    // Enter belongs to the fields; OK is a click.
    Button_ok->setAutoDefault(false);
    Button_can->setAutoDefault(false);
    connect(Button_ok, &QPushButton::clicked, this, &TQV_Set::Button_okClick);
    connect(Button_can, &QPushButton::clicked, this, &TQV_Set::Button_canClick);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(Button_ok);
    buttons->addWidget(Button_can);

    auto* left = new QVBoxLayout;
    left->addWidget(show);
    left->addWidget(buffers);
    left->addStretch(1);
    auto* columns = new QHBoxLayout;
    columns->addLayout(left);
    columns->addLayout(right);
    auto* v = new QVBoxLayout(this);
    v->addLayout(columns);
    v->addLayout(path_row);
    v->addLayout(buttons);
    fit_caption(this);

    auto* help = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(help, &QShortcut::activated, this, [this] {
        if (dialogs_.help) dialogs_.help(QStringLiteral("settings.html"));
    });
}

bool TQV_Set::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Edit_path) {
        if (is_enter(event)) {
            take_path();
            return true;
        }
        if (event->type() == QEvent::MouseButtonDblClick) {
            Edit_pathDblClick();
            return true;
        }
    }
    if (is_enter(event)) {
        for (size_t i = 0; i < edits_.size(); ++i) {
            if (watched == edits_[i]) {
                check_field(*dialog_fields[i], edits_[i]);
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TQV_Set::refuse(const SettingDecl* f, const QString& text) {
    set_msg(e_, std::string("INVALID NUMBER : ") + (f ? std::string(f->name) : std::string()) +
                    " = " + trimmed(text));
    report_error(e_, report_kind_error, "不正な数値です");
}

bool TQV_Set::check_field(const SettingDecl& f, QLineEdit* edit) {
    if (setting_value(f, edit->text())) return true;
    refuse(&f, edit->text());
    edit->setFocus();
    edit->selectAll();
    return false;
}

bool TQV_Set::take_path() {
    const std::string dir = trimmed(Edit_path->text());
    if (dir.empty()) return false;
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec)) {
        if (e_.host.message_box("作成しますか ？", "ディレクトリーが存在しません", Buttons::YesNo,
                                Icon::Question, Answer::Yes) != Answer::Yes) {
            return false;
        }
        std::filesystem::create_directories(dir, ec);
        if (ec || !std::filesystem::is_directory(dir, ec)) {
            e_.host.message_box("ディレクトリーを作成できません", "ＱＶエラー", Buttons::Ok,
                                Icon::Exclamation, Answer::Ok);
            return false;
        }
    }
    e_.settings.path = dir;
    Edit_path->setText(QString::fromStdString(dir));
    return true;
}

// The dialog starts in the path setting; the program's own current directory
// is left alone.
void TQV_Set::Edit_pathDblClick() {
    FileRequest r;
    r.kind = FileRequest::Open;
    r.filter = u8("全てのファイル (*)");
    r.start = QString::fromStdString(e_.settings.path);
    const QString chosen = dialogs_.file(r);
    if (chosen.isEmpty()) return;
    e_.settings.path = QFileInfo(chosen).absolutePath().toStdString();
    Edit_path->setText(QString::fromStdString(e_.settings.path));
}

void TQV_Set::Button_okClick() {
    Settings next = e_.settings;
    const bool plot_sizes = edit_of(&Settings::grf_cnt)->isEnabled();
    for (size_t i = 0; i < edits_.size(); ++i) {
        const SettingDecl& f = *dialog_fields[i];
        const bool plot_field = f.member == &Settings::grf_cnt || f.member == &Settings::plt_siz;
        if (plot_field && !plot_sizes) continue;
        const std::optional<int32_t> v = setting_value(f, edits_[i]->text());
        if (!v) {
            check_field(f, edits_[i]);
            return;
        }
        f.member.set(next, *v);
    }
    // A path typed without Enter is taken as Enter would take it.
    if (trimmed(Edit_path->text()) != e_.settings.path && !take_path()) return;
    next.path = e_.settings.path;

    if (plot_sizes) {
        // The new buffers are made before the old ones go.
        const Settings old = e_.settings;
        e_.settings = next;
        try {
            plt_alloc(e_);
        } catch (const std::bad_alloc&) {
            e_.settings = old;
            report_alloc_failure(e_, "QV_SET");
            return;
        }
    }
    e_.settings = next;
    accept();
}

QLineEdit* TQV_Set::edit_of(int32_t Settings::*member) const {
    for (size_t i = 0; i < dialog_fields.size(); ++i)
        if (dialog_fields[i]->member == member) return edits_[i];
    return nullptr;
}

void TQV_Set::Button_canClick() {
    reject();
}

}  // namespace qv
