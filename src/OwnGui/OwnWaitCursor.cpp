/*
 * Pushes the wait cursor onto Qt's override-cursor stack on construction and pops it on
 * destruction.
 */
#include "OwnWaitCursor.h"

#include <QApplication>
#include <QCursor>

TOwnWaitCursor::TOwnWaitCursor()
{
    QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

TOwnWaitCursor::~TOwnWaitCursor()
{
    QApplication::restoreOverrideCursor();
}
