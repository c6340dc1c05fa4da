#include "mainwindow/Body.h"
#include <QApplication>
#include <QTranslator>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QTranslator translator;
    QApplication::setStyle("Fusion");

    if (translator.load(":/Quorvex_ja_JP"))
        app.installTranslator(&translator);

    int result = 0;
    {
        Body body(nullptr);
        QObject::connect(&body, SIGNAL(finishing()), &app, SLOT(closeAllWindows()));
        body.show();
        result = app.exec();
    }
    return result;
}
