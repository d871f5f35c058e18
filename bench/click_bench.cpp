// A click on 星形到三角形 with ten megabytes of text in a star field: reading the fields,
// converting and writing the results, on the offscreen platform.

#include <benchmark/benchmark.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>

#include "ui/form1.h"

namespace {

QString TenMegabytes(bool spaced) {
  QString text = QStringLiteral("0.");
  for (int i = 0; text.size() < 10'000'000; ++i) {
    text += QChar('1' + i % 9);
    if (spaced && i % 8 == 7) text += QChar(' ');
  }
  return text;
}

void BM_ConvertClick(benchmark::State& state) {
  Form1 form1;
  form1.findChild<QLineEdit*>(QStringLiteral("Text1"))->setText(TenMegabytes(state.range(0)));
  form1.findChild<QLineEdit*>(QStringLiteral("Text2"))->setText(QStringLiteral("2"));
  form1.findChild<QLineEdit*>(QStringLiteral("Text3"))->setText(QStringLiteral("3"));
  auto* command1 = form1.findChild<QAbstractButton*>(QStringLiteral("Command1"));
  for (auto _ : state) command1->click();
  state.SetLabel(state.range(0) ? "a space every 8 digits" : "digits");
}
BENCHMARK(BM_ConvertClick)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
