#pragma once
// The commands of qzstampora-cli; each takes the arguments after its name and
// returns the exit code (0 success, 1 error, 2 usage).
#include <QStringList>

int cmdInfo(const QStringList& args);
int cmdRender(const QStringList& args);
int cmdBatch(const QStringList& args);
int cmdSlots(const QStringList& args);
int cmdMosaic(const QStringList& args);
int cmdSoften(const QStringList& args);
int cmdTransparency(const QStringList& args);
int cmdAge(const QStringList& args);
