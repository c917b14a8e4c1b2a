// The error chart window "Gráfico do Erro de Treinamento e Teste": the
// training and test error curves of the last training run as two line
// series of one chart, their largest and smallest values, logarithmic or
// linear axes chosen by the user, and either curve shown or hidden.
#pragma once

#include <QColor>
#include <QList>
#include <QPointF>
#include <QString>
#include <vector>

#include "workbench/ui/controls.h"

class QChart;
class QChartView;
class QCheckBox;
class QLabel;
class QLineSeries;
class QRadioButton;

namespace sorvani {

class TSorvani;

// A line series whose points are (index, value). It keeps every value given
// to it and hands the chart those points that the axes can show: on a
// logarithmic axis a coordinate of 0 or less has no place and is left out.
class TLineSeries {
 public:
  TLineSeries(const QString& title, const QColor& colour);
  // Puts the series into a chart (which owns what it draws).
  void AttachTo(QChart* chart);
  void Clear();
  void Add(double y);
  // Replaces all values at once (the same as Clear and Add of each).
  void Assign(const std::vector<double>& values);
  int Count() const { return static_cast<int>(values_.size()); }
  const std::vector<double>& Values() const { return values_; }
  bool Visible() const;
  void SetVisible(bool visible);
  // The points the axes can show.
  QList<QPointF> Points(bool logX, bool logY) const;
  QLineSeries* Series() const { return series_; }

 private:
  QString title_;
  QColor colour_;
  bool visible_ = true;
  QLineSeries* series_ = nullptr;
  std::vector<double> values_;
};

class TErrorForm : public TForm {
  Q_OBJECT
 public:
  explicit TErrorForm(TSorvani& app, QWidget* parent);
  ~TErrorForm() override;

  QChartView* Chart1 = nullptr;
  TLineSeries* Series1 = nullptr;  // "Treinamento"
  TLineSeries* Series2 = nullptr;  // "Teste"
  QLabel* Label1 = nullptr;
  QLabel* MaxErrorTestLabel = nullptr;
  QLabel* Label3 = nullptr;
  QLabel* MinErrorTestLabel = nullptr;
  QLabel* Label2 = nullptr;
  QLabel* MaxErrorTrainLabel = nullptr;
  QLabel* Label4 = nullptr;
  QLabel* MinErrorTrainLabel = nullptr;
  QLabel* Label5 = nullptr;
  QFrame* Panel1 = nullptr;
  QRadioButton* RadioButton1 = nullptr;
  QRadioButton* RadioButton2 = nullptr;
  QLabel* Label6 = nullptr;
  QFrame* Panel2 = nullptr;
  QRadioButton* RadioButton3 = nullptr;
  QRadioButton* RadioButton4 = nullptr;
  QCheckBox* ErrorTrainCheckBox = nullptr;
  QCheckBox* ErrorTestCheckBox = nullptr;
  TButton* Button1 = nullptr;

  void FormActivate();
  void PaintError();
  void RadioButton1Click();
  void RadioButton2Click();
  void RadioButton3Click();
  void RadioButton4Click();
  void ErrorTrainCheckBoxClick();
  void ErrorTestCheckBoxClick();
  void Button1Click();

  bool LeftAxisLogarithmic() const { return logY_; }
  bool BottomAxisLogarithmic() const { return logX_; }
  QChart* Chart() const { return chart_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  // Chooses a logarithmic or linear axis for one side.
  void SetAxis(Qt::Alignment side, bool logarithmic);
  // Builds the chart anew with the axes chosen: a chart whose axes are
  // swapped in place keeps drawing parts of the old ones.
  void BuildChart();
  // Shows the points the axes can show and sets the ranges to them.
  void RefreshChart();
  TSorvani& app_;
  QChart* chart_ = nullptr;
  bool logX_ = true;
  bool logY_ = true;
};

}  // namespace sorvani
