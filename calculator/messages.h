#pragma once

// The window's fixed texts: the title of its message boxes and the messages they show.

#include <QString>

namespace tolvane::messages {

inline const QString kTitle = QStringLiteral("Tolvane");

inline const QString kNotPositive = QStringLiteral("Введите число, большее нуля!");
inline const QString kOutOfRange = QStringLiteral("Введите число от 1 до 181!");
inline const QString kNotANumber = QStringLiteral("Введите число!");
inline const QString kBadExpression = QStringLiteral("Ошибка в выражении!");
inline const QString kBadDimensions = QStringLiteral("Ошибка размерности!");
inline const QString kOverflow = QStringLiteral("Переполнение!");
inline const QString kComputeFailed = QStringLiteral("Ошибка вычисления!");
inline const QString kOrderTooLarge = QStringLiteral("Порядок матрицы слишком велик!");

}  // namespace tolvane::messages
