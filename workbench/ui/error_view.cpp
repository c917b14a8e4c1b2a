/*
 * Draws the error curves held in the main form's State and lets the user switch axis kinds and
 * hide curves. Showing the window runs FormActivate, which empties the series and labels, then
 * PaintError, which copies the curves in, then RefreshChart, which filters the points and fits the
 * ranges. The values live in TLineSeries, apart from the Qt series, so they outlast a chart that
 * is thrown away. Changing an axis kind rebuilds the chart with empty Qt series, so SetAxis must
 * be followed by RefreshChart.
 */
#include "workbench/ui/error_view.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLegend>
#include <QLineSeries>
#include <QLocale>
#include <QLogValueAxis>
#include <QRadioButton>
#include <QShowEvent>
#include <QValueAxis>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <algorithm>
#include <cmath>
#include <limits>

#include "workbench/ui/core_api.h"
#include "workbench/ui/main_form.h"
#include "workbench/ui/sorvani_app.h"

namespace sorvani {

// ---------------------------------------------------------------- TLineSeries

TLineSeries::TLineSeries(const QString& title, const QColor& colour)
    : title_(title), colour_(colour) {}

// May be called again for a new chart. series_ is then simply redirected, because the earlier Qt
// series belongs to the earlier chart and is deleted with it. The new one starts without points,
// while title, colour, visibility and values carry over from this object.
void TLineSeries::AttachTo(QChart* chart) {
  series_ = new QLineSeries();
  series_->setName(title_);
  QPen pen(colour_);
  pen.setWidth(1);
  series_->setPen(pen);
  series_->setPointsVisible(false);
  series_->setPointLabelsVisible(false);
  chart->addSeries(series_);  // the chart owns the Qt series
  series_->setVisible(visible_);
}

void TLineSeries::Clear() {
  values_.clear();
  if (series_ != nullptr) series_->clear();
}

// Changes the stored values alone; the chart shows them after the next RefreshChart.
void TLineSeries::Add(double y) { values_.push_back(y); }

void TLineSeries::Assign(const std::vector<double>& values) { values_ = values; }

bool TLineSeries::Visible() const { return visible_; }

void TLineSeries::SetVisible(bool visible) {
  // Remembered here as well as in the Qt series, so that AttachTo can hide the curve again after a
  // rebuild.
  visible_ = visible;
  if (series_ != nullptr) series_->setVisible(visible);
}

// Each point keeps its index as x even when others are left out. With values 0.5, 0, 0.2 and both
// axes logarithmic, the first goes because x is 0 and the second because y is 0, leaving (2, 0.2);
// with both axes linear all three stay.
QList<QPointF> TLineSeries::Points(bool logX, bool logY) const {
  QList<QPointF> points;
  points.reserve(static_cast<qsizetype>(values_.size()));
  for (size_t k = 0; k < values_.size(); ++k) {
    const double x = static_cast<double>(k);
    const double y = values_[k];
    // A NaN or infinity has no place on either kind of axis and would spoil the ranges that
    // RefreshChart derives from these points.
    if (!std::isfinite(y)) continue;
    if (logX && x <= 0) continue;
    if (logY && y <= 0) continue;
    points.append(QPointF(x, y));
  }
  return points;
}

// ---------------------------------------------------------------- TErrorForm

namespace {

// A value label at (left, top), moved right when the caption beside it is
// wider in the font at hand than the room left for it.
QLabel* ValueLabel(QWidget* parent, const QLabel* caption, int left, int top) {
  auto* label = new QLabel(QString(), parent);
  // The caption must already have its final size. One at 464 that is 150 wide has its right edge
  // at 613, so a label asked for at 608 moves to 618.
  left = std::max(left, caption->geometry().right() + 5);
  label->setGeometry(left, top, 80, caption->height());
  return label;
}

QString LabelText(double v) {
  return QString::fromStdString(ErrorLabelText(v, LocaleDecimalSeparator()));
}

// Fills a max and a min label from a curve; empty curves leave them alone.
void MinMaxLabels(const std::vector<double>& curve, QLabel* maxLabel, QLabel* minLabel) {
  if (curve.empty()) return;
  // Both extremes start from the first value, so a curve of one value shows that number in both
  // labels.
  double largest = curve[0];
  double smallest = curve[0];
  for (size_t i = 1; i < curve.size(); ++i) {
    if (curve[i] < smallest) smallest = curve[i];
    if (curve[i] > largest) largest = curve[i];
  }
  maxLabel->setText(LabelText(largest));
  minLabel->setText(LabelText(smallest));
}

}  // namespace

TErrorForm::TErrorForm(TSorvani& app, QWidget* parent) : TForm(parent), app_(app) {
  setWindowTitle("Gráfico do Erro de Treinamento e Teste");
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowCloseButtonHint);
  move(248, 146);
  setFixedSize(696 - kFrameWidth, 480 - kFrameHeight);

  Chart1 = new QChartView(this);
  Chart1->setGeometry(8, 16, 449, 409);
  Chart1->setRubberBand(QChartView::NoRubberBand);
  Chart1->setRenderHint(QPainter::Antialiasing, false);
  Chart1->setFocusPolicy(Qt::StrongFocus);
  // Both series must exist before BuildChart runs, since it attaches them to the chart.
  Series1 = new TLineSeries("Treinamento", QColor(255, 0, 0));
  Series2 = new TLineSeries("Teste", QColor(0, 128, 0));
  BuildChart();

  Label1 = MakeLabel("Erro Máximo de Teste:", this, 464, 40);
  MaxErrorTestLabel = ValueLabel(this, Label1, 608, 40);
  Label3 = MakeLabel("Erro Mínimo de Teste:", this, 464, 64);
  MinErrorTestLabel = ValueLabel(this, Label3, 608, 64);
  Label2 = MakeLabel("Error Máximo de Treinamento:", this, 464, 88);
  MaxErrorTrainLabel = ValueLabel(this, Label2, 608, 88);
  Label4 = MakeLabel("Erro Mínimo de Treinamento:", this, 464, 112);
  MinErrorTrainLabel = ValueLabel(this, Label4, 608, 112);

  Label5 = MakeLabel("Eixo Y:", this, 464, 144);
  // The Y-axis buttons are children of the form, not of this frame, so their positions are the
  // form's. They are created after it and therefore lie on top of it.
  Panel1 = new QFrame(this);  // a frame behind the Y-axis buttons
  Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
  Panel1->setGeometry(464, 160, 105, 57);
  RadioButton1 = new QRadioButton("Log", this);
  RadioButton1->setGeometry(472, 168, 73, 17);
  RadioButton1->setChecked(true);
  RadioButton2 = new QRadioButton("Normal", this);
  RadioButton2->setGeometry(472, 192, 73, 17);

  Label6 = MakeLabel("Eixo X:", this, 464, 224);
  Panel2 = new QFrame(this);  // holds the X-axis buttons, a group of their own
  Panel2->setFrameStyle(QFrame::Panel | QFrame::Raised);
  Panel2->setGeometry(464, 240, 105, 57);
  RadioButton3 = new QRadioButton("Log", Panel2);
  // Relative to Panel2: 8, 8 here is 472, 248 in the form.
  RadioButton3->setGeometry(8, 8, 73, 17);
  // The starting checks agree with logX_ and logY_, which begin as true. They are set before the
  // signals are connected, so no handler runs during construction.
  RadioButton3->setChecked(true);
  RadioButton4 = new QRadioButton("Normal", Panel2);
  RadioButton4->setGeometry(8, 32, 73, 17);

  // Each pair is a group of its own for the keyboard too: Tab enters a group
  // at its chosen button and leaves it for the next control.
  auto* yGroup = new QButtonGroup(this);
  yGroup->addButton(RadioButton1);
  yGroup->addButton(RadioButton2);
  auto* xGroup = new QButtonGroup(this);
  xGroup->addButton(RadioButton3);
  xGroup->addButton(RadioButton4);

  ErrorTrainCheckBox = new QCheckBox("Erro de Treinamento", this);
  ErrorTrainCheckBox->setGeometry(472, 312, 121, 17);
  ErrorTrainCheckBox->setChecked(true);
  ErrorTestCheckBox = new QCheckBox("Erro de Teste", this);
  ErrorTestCheckBox->setGeometry(472, 336, 89, 25);
  ErrorTestCheckBox->setChecked(true);
  Button1 = new TButton("Fechar", this);
  Button1->setGeometry(472, 376, 81, 33);

  setTabOrder(ErrorTestCheckBox, ErrorTrainCheckBox);
  setTabOrder(ErrorTrainCheckBox, Chart1);
  setTabOrder(Chart1, RadioButton1);
  setTabOrder(RadioButton1, RadioButton2);
  setTabOrder(RadioButton2, RadioButton3);
  setTabOrder(RadioButton3, RadioButton4);
  setTabOrder(RadioButton4, Button1);

  // A change of choice toggles two buttons, one off and one on. Reacting only to the one switched
  // on gives a single rebuild for each change. The handler pointer is captured by value because
  // the connection outlives this call.
  auto onChecked = [this](QAbstractButton* button, void (TErrorForm::*handler)()) {
    connect(button, &QAbstractButton::toggled, this, [this, handler](bool checked) {
      if (checked) app_.Run([&] { (this->*handler)(); });
    });
  };
  onChecked(RadioButton1, &TErrorForm::RadioButton1Click);
  onChecked(RadioButton2, &TErrorForm::RadioButton2Click);
  onChecked(RadioButton3, &TErrorForm::RadioButton3Click);
  onChecked(RadioButton4, &TErrorForm::RadioButton4Click);
  connect(ErrorTrainCheckBox, &QCheckBox::toggled, this,
          [this] { app_.Run([this] { ErrorTrainCheckBoxClick(); }); });
  connect(ErrorTestCheckBox, &QCheckBox::toggled, this,
          [this] { app_.Run([this] { ErrorTestCheckBoxClick(); }); });
  connect(Button1, &QPushButton::clicked, this, [this] { app_.Run([this] { Button1Click(); }); });
}

TErrorForm::~TErrorForm() {
  // TLineSeries is no QObject, so no parent deletes it. It has no destructor that touches the Qt
  // series, which makes it harmless that the chart is still alive here.
  delete Series1;  // the chart deletes the Qt series themselves
  delete Series2;
}

void TErrorForm::showEvent(QShowEvent* event) {
  TForm::showEvent(event);
  // Spontaneous events come from the window system, for example when a minimised window is
  // restored. The curves are loaded again only when the program itself shows the window.
  if (event->spontaneous()) return;
  FormActivate();
  ErrorTestCheckBox->setFocus(Qt::OtherFocusReason);
}

// PaintError appends to the series, so without clearing them a second showing would draw each
// curve twice, end to end. The labels are cleared because MinMaxLabels leaves them as they are for
// an empty curve, and old extremes would remain.
void TErrorForm::FormActivate() {
  Series1->Clear();
  Series2->Clear();
  MaxErrorTestLabel->clear();
  MinErrorTestLabel->clear();
  MaxErrorTrainLabel->clear();
  MinErrorTrainLabel->clear();
  PaintError();
}

void TErrorForm::PaintError() {
  const SorvaniState& state = app_.MainForm->State;
  // The extremes come from the full curves in State, so they also count values that a logarithmic
  // axis leaves out and curves that are hidden.
  MinMaxLabels(state.TrainError, MaxErrorTrainLabel, MinErrorTrainLabel);
  MinMaxLabels(state.TestError, MaxErrorTestLabel, MinErrorTestLabel);
  for (double v : state.TestError) Series2->Add(v);
  for (double v : state.TrainError) Series1->Add(v);
  RefreshChart();
}

// Any side other than Qt::AlignLeft means the bottom axis. The chart is left without points until
// the caller runs RefreshChart.
void TErrorForm::SetAxis(Qt::Alignment side, bool logarithmic) {
  if (side == Qt::AlignLeft) {
    logY_ = logarithmic;
  } else {
    logX_ = logarithmic;
  }
  BuildChart();
}

namespace {

// The locale in which the axes write their numbers: the one in force when
// the program writes numbers with the comma, as the grids and labels do,
// without group separators (those numbers have none); else the C locale.
QLocale AxisLocale() {
  if (LocaleDecimalSeparator() != ',') return QLocale::c();
  QLocale locale;
  // Only this copy of the locale is changed, and its other number options are kept.
  locale.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
  return locale;
}

// printf's %g with its precision of 6 spelt out, as the chart's localised
// numbers need a precision.
const char* const kLabelFormat = "%.6g";

QAbstractAxis* NewAxis(bool logarithmic) {
  QAbstractAxis* axis = nullptr;
  if (logarithmic) {
    auto* log = new QLogValueAxis();
    log->setBase(10);
    log->setLabelFormat(kLabelFormat);
    // With -1 Qt works out the number of minor ticks from the base.
    log->setMinorTickCount(-1);
    axis = log;
  } else {
    auto* lin = new QValueAxis();
    lin->setLabelFormat(kLabelFormat);
    axis = lin;
  }
  axis->setLabelsFont(FormFont());
  return axis;
}

}  // namespace

// Builds a complete chart before the view gives up the current one. The order matters: a series
// can be attached to an axis only once both belong to the chart, so AttachTo and addAxis come
// before attachAxis.
void TErrorForm::BuildChart() {
  auto* chart = new QChart();
  chart->setTitle("Erros");
  chart->setTitleFont(FormFont());
  chart->legend()->setVisible(true);
  chart->legend()->setAlignment(Qt::AlignTop);
  chart->legend()->setFont(FormFont());
  chart->setAnimationOptions(QChart::NoAnimation);
  chart->setBackgroundRoundness(0);
  chart->setPlotAreaBackgroundBrush(Qt::white);
  chart->setPlotAreaBackgroundVisible(true);
  chart->setLocalizeNumbers(true);
  chart->setLocale(AxisLocale());
  Series1->AttachTo(chart);
  Series2->AttachTo(chart);
  QAbstractAxis* left = NewAxis(logY_);
  QAbstractAxis* bottom = NewAxis(logX_);
  chart->addAxis(left, Qt::AlignLeft);
  chart->addAxis(bottom, Qt::AlignBottom);
  for (TLineSeries* s : {Series1, Series2}) {
    s->Series()->attachAxis(left);
    s->Series()->attachAxis(bottom);
  }
  // On the first call this is the empty chart that the view made for itself. Deleting it last also
  // deletes its Qt series, which is possible because AttachTo has already pointed Series1 and
  // Series2 at new ones.
  QChart* old = Chart1->chart();
  Chart1->setChart(chart);  // the view owns the new chart and lets go of the old
  chart_ = chart;
  delete old;
}

namespace {

// A range that holds [lo, hi] for an axis of the given kind.
void FitAxis(QAbstractAxis* axis, double lo, double hi, bool any) {
  if (auto* log = qobject_cast<QLogValueAxis*>(axis)) {
    // A logarithm needs a positive lower end; without points the infinite starting bounds must not
    // reach the axis either. Both cases fall back to 1 to 10.
    if (!any || !(lo > 0)) {
      lo = 1;
      hi = 10;
    }
    // The ends move out to whole powers of ten: 0.03 to 4 becomes 0.01 to 10. If both ends are
    // exactly 10, a and b coincide and b is raised to 100.
    double a = std::pow(10.0, std::floor(std::log10(lo)));
    double b = std::pow(10.0, std::ceil(std::log10(hi)));
    if (!(b > a)) b = a * 10;
    log->setRange(a, b);
  } else if (auto* lin = qobject_cast<QValueAxis*>(axis)) {
    if (!any) {
      lo = 0;
      hi = 1;
    }
    // A flat curve has no height, so room is made on both sides: 5 gives 4.5 to 5.5, and 0, where
    // a tenth would be nothing, gives -1 to 1. applyNiceNumbers may then widen the range to round
    // tick values.
    if (!(hi > lo)) {
      const double pad = lo == 0 ? 1 : std::fabs(lo) * 0.1;
      lo -= pad;
      hi += pad;
    }
    lin->setRange(lo, hi);
    lin->applyNiceNumbers();
  }
}

}  // namespace

void TErrorForm::RefreshChart() {
  const QList<QPointF> points1 = Series1->Points(logX_, logY_);
  const QList<QPointF> points2 = Series2->Points(logX_, logY_);
  // Automatic ranges: the extent of the points the shown series hold.
  double xlo = std::numeric_limits<double>::infinity(), xhi = -xlo;
  // The lows start at plus infinity and the highs at minus infinity, so the first point replaces
  // them all. If no visible series has a point they stay infinite, and any tells FitAxis to use
  // its default range.
  double ylo = xlo, yhi = -xlo;
  bool any = false;
  for (const auto* s : {&points1, &points2}) {
    // A hidden series does not stretch the ranges, though it still receives its points below.
    if (!(s == &points1 ? Series1 : Series2)->Visible()) continue;
    for (const QPointF& p : *s) {
      xlo = std::min(xlo, p.x());
      xhi = std::max(xhi, p.x());
      ylo = std::min(ylo, p.y());
      yhi = std::max(yhi, p.y());
      any = true;
    }
  }
  // The ranges are set while the series are empty, so that the chart lays
  // out each series' points once.
  Series1->Series()->clear();
  Series2->Series()->clear();
  chart_->setLocale(AxisLocale());  // the locale in force now
  const auto vertical = chart_->axes(Qt::Vertical);
  const auto horizontal = chart_->axes(Qt::Horizontal);
  if (!vertical.isEmpty()) FitAxis(vertical.first(), ylo, yhi, any);
  if (!horizontal.isEmpty()) FitAxis(horizontal.first(), xlo, xhi, any);
  Series1->Series()->replace(points1);
  Series2->Series()->replace(points2);
}

void TErrorForm::RadioButton1Click() {
  // SetAxis comes first because RefreshChart filters the points by the new axis kind and puts them
  // into the rebuilt chart.
  SetAxis(Qt::AlignLeft, true);
  RefreshChart();
}

void TErrorForm::RadioButton2Click() {
  SetAxis(Qt::AlignLeft, false);
  RefreshChart();
}

void TErrorForm::RadioButton3Click() {
  SetAxis(Qt::AlignBottom, true);
  RefreshChart();
}

void TErrorForm::RadioButton4Click() {
  SetAxis(Qt::AlignBottom, false);
  RefreshChart();
}

void TErrorForm::ErrorTrainCheckBoxClick() {
  Series1->SetVisible(ErrorTrainCheckBox->isChecked());
  // Hiding a curve needs no new chart, but the ranges must be fitted again. If training peaks at 5
  // and test at 0.5, hiding training lets the Y axis close in on the test curve.
  RefreshChart();
}

void TErrorForm::ErrorTestCheckBoxClick() {
  Series2->SetVisible(ErrorTestCheckBox->isChecked());
  RefreshChart();
}

void TErrorForm::Button1Click() { close(); }

}  // namespace sorvani
