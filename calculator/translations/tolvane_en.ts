<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ru">
<context>
    <name>MatrixFiles</name>
    <message>
        <source>Файл «%1» не найден.</source>
        <translation>The file “%1” was not found.</translation>
    </message>
    <message>
        <source>«%1» — папка, а не файл.</source>
        <translation>“%1” is a folder, not a file.</translation>
    </message>
    <message>
        <source>Нет прав на чтение файла «%1».</source>
        <translation>No permission to read the file “%1”.</translation>
    </message>
    <message>
        <source>Не удалось прочитать файл «%1»: %2</source>
        <translation>Could not read the file “%1”: %2</translation>
    </message>
    <message>
        <source>Файл больше %1 МиБ — это не матрица до 181 × 181.</source>
        <translation>The file is larger than %1 MiB, too large for a matrix of up to 181 × 181.</translation>
    </message>
    <message>
        <source>Файл «%1» больше %2 МиБ — это не матрица до 181 × 181.</source>
        <translation>The file “%1” is larger than %2 MiB, too large for a matrix of up to 181 × 181.</translation>
    </message>
    <message>
        <source>Строка %1, знак %2: нулевой байт — это не текстовый файл.</source>
        <translation>Line %1, character %2: a null byte; this is not a text file.</translation>
    </message>
    <message>
        <source>Строка %1, знак %2: байты не в кодировке UTF-16 — это не текстовый файл.</source>
        <translation>Line %1, character %2: bytes that are not UTF-16; this is not a text file.</translation>
    </message>
    <message>
        <source>В файле нет чисел.</source>
        <translation>The file holds no numbers.</translation>
    </message>
    <message>
        <source>Строка %1, столбец %2: пусто, а нужно число.</source>
        <translation>Line %1, column %2: empty where a number is needed.</translation>
    </message>
    <message>
        <source>Строка %1, столбец %2: «%3» — не число.</source>
        <translation>Line %1, column %2: “%3” is not a number.</translation>
    </message>
    <message>
        <source>Строка %1, столбец %2: «%3» — вне пределов от −32768 до 32767.</source>
        <translation>Line %1, column %2: “%3” is outside the range from −32768 to 32767.</translation>
    </message>
    <message>
        <source>Строка %1, столбец %2: нет числа.</source>
        <translation>Line %1, column %2: a number is missing.</translation>
    </message>
    <message>
        <source>Строка %1, столбец %2: нет числа, а в строке %3 чисел %4.</source>
        <translation>Line %1, column %2: a number is missing; line %3 has %4 numbers.</translation>
    </message>
    <message>
        <source>Строка %1, столбец %2: лишнее «%3».</source>
        <translation>Line %1, column %2: unexpected “%3”.</translation>
    </message>
    <message>
        <source>Строка %1, столбец %2: лишнее число «%3», а в строке %4 чисел %5.</source>
        <translation>Line %1, column %2: one number too many, “%3”; line %4 has %5 numbers.</translation>
    </message>
    <message>
        <source>Строка %1: в матрице больше 181 строки.</source>
        <translation>Line %1: the matrix has more than 181 rows.</translation>
    </message>
    <message>
        <source>Строка %1, столбец %2: в матрице больше 181 столбца.</source>
        <translation>Line %1, column %2: the matrix has more than 181 columns.</translation>
    </message>
    <message>
        <source>Строка %1, столбец %2: кавычка не закрыта до конца файла.</source>
        <translation>Line %1, column %2: the quote is not closed before the end of the file.</translation>
    </message>
    <message>
        <source>Строка %1, столбец %2: «%3» после закрывающей кавычки.</source>
        <translation>Line %1, column %2: “%3” after the closing quote.</translation>
    </message>
    <message>
        <source>Строка 1: «%1» — не заголовок Matrix Market.</source>
        <translation>Line 1: “%1” is not a Matrix Market header.</translation>
    </message>
    <message>
        <source>Строка 1: «%1» — такой файл Matrix Market не читается; читаются matrix array и coordinate, real и integer, general, symmetric и skew-symmetric.</source>
        <translation>Line 1: “%1”: this kind of Matrix Market file cannot be read; readable are matrix array and coordinate, real and integer, general, symmetric and skew-symmetric.</translation>
    </message>
    <message>
        <source>Строка %1: нет строки с размерами матрицы.</source>
        <translation>Line %1: the line with the size of the matrix is missing.</translation>
    </message>
    <message>
        <source>Строка %1: «%2» — нужны размеры матрицы: строки, столбцы (и число элементов для coordinate).</source>
        <translation>Line %1: “%2”: expected the size of the matrix: rows, columns (and the number of entries for coordinate).</translation>
    </message>
    <message>
        <source>Строка %1: матрица %2 × %3 больше 181 × 181.</source>
        <translation>Line %1: a %2 × %3 matrix is larger than 181 × 181.</translation>
    </message>
    <message>
        <source>Строка %1: в матрице %2 × %3 нет элементов.</source>
        <translation>Line %1: a %2 × %3 matrix has no elements.</translation>
    </message>
    <message>
        <source>Строка %1: симметричная матрица %2 × %3 не квадратная.</source>
        <translation>Line %1: the symmetric %2 × %3 matrix is not square.</translation>
    </message>
    <message>
        <source>Строка %1: объявлено элементов %2, а мест для них %3.</source>
        <translation>Line %1: %2 entries are declared, but the matrix has room for %3.</translation>
    </message>
    <message>
        <source>Строка %1, столбец %2: «%3» — не номер от 1 до %4.</source>
        <translation>Line %1, column %2: “%3” is not an index from 1 to %4.</translation>
    </message>
    <message>
        <source>Строка %1: элемент (%2, %3) уже задан в строке %4.</source>
        <translation>Line %1: element (%2, %3) was already given on line %4.</translation>
    </message>
    <message>
        <source>Строка %1: элемент (%2, %2) лежит на диагонали кососимметричной матрицы, где только нули.</source>
        <translation>Line %1: element (%2, %2) lies on the diagonal of a skew-symmetric matrix, which holds only zeros.</translation>
    </message>
    <message>
        <source>Строка %1: файл кончился, а чисел прочитано %2 из %3.</source>
        <translation>Line %1: the file ends after %2 of %3 numbers.</translation>
    </message>
    <message>
        <source>Строка %1, столбец %2: «%3» — лишнее после всех элементов.</source>
        <translation>Line %1, column %2: unexpected “%3” after the last element.</translation>
    </message>
    <message>
        <source>В матрице из файла строк %1, а здесь нужно %2.</source>
        <translation>The matrix in the file has %1 rows, but %2 are needed here.</translation>
    </message>
    <message>
        <source>В матрице из файла столбцов %1, а здесь нужно %2.</source>
        <translation>The matrix in the file has %1 columns, but %2 are needed here.</translation>
    </message>
    <message>
        <source>«%1» — папка; матрицу можно сохранить только в файл.</source>
        <translation>“%1” is a folder; a matrix can only be saved to a file.</translation>
    </message>
    <message>
        <source>Нет прав на запись в «%1».</source>
        <translation>No permission to write to “%1”.</translation>
    </message>
    <message>
        <source>Не хватило места на диске, чтобы сохранить «%1»; прежний файл не изменён.</source>
        <translation>Not enough disk space to save “%1”; the old file is unchanged.</translation>
    </message>
    <message>
        <source>Не удалось сохранить «%1»: %2</source>
        <translation>Could not save “%1”: %2</translation>
    </message>
    <message>
        <source>комплексные числа (%1)</source>
        <translation>complex numbers (%1)</translation>
    </message>
    <message>
        <source>строка (%1)</source>
        <translation>a string (%1)</translation>
    </message>
    <message>
        <source>массив ячеек (cell)</source>
        <translation>a cell array (cell)</translation>
    </message>
    <message>
        <source>структура (%1)</source>
        <translation>a structure (%1)</translation>
    </message>
    <message>
        <source>диапазон (%1)</source>
        <translation>a range (%1)</translation>
    </message>
    <message>
        <source>тип «%1»</source>
        <translation>the type “%1”</translation>
    </message>
    <message>
        <source>Строка %1, знак %2: текст не в кодировке UTF-8 (например, в Windows-1251); сохраните файл в кодировке UTF-8.</source>
        <translation>Line %1, character %2: the text is not in the UTF-8 encoding (perhaps in Windows-1251); save the file in UTF-8.</translation>
    </message>
    <message>
        <source>Это файл NumPy .npy, а не текст: сохраните матрицу как текст, например numpy.savetxt(…, delimiter=&quot;,&quot;).</source>
        <translation>This is a NumPy .npy file, not text: save the matrix as text, for example with numpy.savetxt(…, delimiter=&quot;,&quot;).</translation>
    </message>
    <message>
        <source>Это архив NumPy .npz, а не текст: сохраните матрицу как текст, например numpy.savetxt(…, delimiter=&quot;,&quot;).</source>
        <translation>This is a NumPy .npz archive, not text: save the matrix as text, for example with numpy.savetxt(…, delimiter=&quot;,&quot;).</translation>
    </message>
    <message>
        <source>Это файл MATLAB .mat, а не текст: сохраните матрицу как текст, например writematrix в CSV или save -ascii.</source>
        <translation>This is a MATLAB .mat file, not text: save the matrix as text, for example with writematrix to CSV or save -ascii.</translation>
    </message>
    <message>
        <source>Это двоичный файл Octave, а не текст: сохраните матрицу командой save -text.</source>
        <translation>This is a binary Octave file, not text: save the matrix with save -text.</translation>
    </message>
    <message>
        <source>Это книга Excel/LibreOffice (.xlsx/.ods): сохраните лист как CSV.</source>
        <translation>This is an Excel/LibreOffice workbook (.xlsx/.ods): save the sheet as CSV.</translation>
    </message>
    <message>
        <source>Это книга Excel 97–2003 (.xls): сохраните лист как CSV.</source>
        <translation>This is an Excel 97–2003 workbook (.xls): save the sheet as CSV.</translation>
    </message>
    <message>
        <source>Это сжатый файл (gzip), а не текст: распакуйте его.</source>
        <translation>This is a compressed file (gzip), not text: unpack it.</translation>
    </message>
    <message>
        <source>Строка %1: переменная «%2» — %3; читаются матрицы, числа, целые, логические и разреженные матрицы.</source>
        <translation>Line %1: the variable “%2” is %3; readable are matrices, numbers, integer, logical and sparse matrices.</translation>
    </message>
    <message>
        <source>Строка %1: переменная «%2» — массив %3, а не матрица.</source>
        <translation>Line %1: the variable “%2” is a %3 array, not a matrix.</translation>
    </message>
    <message>
        <source>Строка %1: файл Octave кончился, а нужна строка «# %2: …».</source>
        <translation>Line %1: the Octave file ends where a “# %2: …” line is needed.</translation>
    </message>
    <message>
        <source>Строка %1: «%2» — а нужна строка «# %3: …» файла Octave.</source>
        <translation>Line %1: “%2” where the Octave file needs a “# %3: …” line.</translation>
    </message>
    <message>
        <source>Первая строка — заголовок, первый столбец — имена строк: пропущены.</source>
        <translation>The first line is a header and the first column holds row names: both left out.</translation>
    </message>
    <message>
        <source>Первая строка — заголовок: пропущена.</source>
        <translation>The first line is a header: left out.</translation>
    </message>
    <message>
        <source>Открыта переменная «%1»; другие переменные файла пропущены: %2.</source>
        <translation>Opened the variable “%1”; the file’s other variables were left out: %2.</translation>
    </message>
    <message>
        <source>«%1»</source>
        <comment>a name in a list</comment>
        <translation>“%1”</translation>
    </message>
    <message>
        <source>Файлы открываются по одному: перетащите на матрицу один файл.</source>
        <translation>Files open one at a time: drop a single file onto the matrix.</translation>
    </message>
    <message>
        <source>Не хватило места на диске, чтобы сохранить «%1»; файл не создан.</source>
        <translation>Not enough disk space to save “%1”; no file was made.</translation>
    </message>
</context>
<context>
    <name>StepView</name>
    <message>
        <source>Не раскрыто строк: %1 (отмечены ▸); раскройте их в окне, чтобы они вошли сюда.</source>
        <translation>Collapsed lines: %1 (marked ▸); expand them in the window to include them here.</translation>
    </message>
    <message>
        <source>Минор %1 (%2)</source>
        <translation>Minor %1 (%2)</translation>
    </message>
    <message>
        <source>выражение пустое</source>
        <translation>the expression is empty</translation>
    </message>
    <message>
        <source>выражение слишком длинное: %1 знаков</source>
        <translation>the expression is too long: %1 characters</translation>
    </message>
    <message>
        <source>знак %1 «%2»</source>
        <translation>character %1 “%2”</translation>
    </message>
    <message>
        <source>неизвестный знак: %1</source>
        <translation>unknown character: %1</translation>
    </message>
    <message>
        <source>оператор без операнда: %1</source>
        <translation>operator without an operand: %1</translation>
    </message>
    <message>
        <source>скобка без содержимого или оператор без операнда: %1</source>
        <translation>empty parentheses or an operator without an operand: %1</translation>
    </message>
    <message>
        <source>два операнда подряд без оператора: %1</source>
        <translation>two operands in a row without an operator: %1</translation>
    </message>
    <message>
        <source>скобка после операнда без оператора: %1</source>
        <translation>parenthesis after an operand without an operator: %1</translation>
    </message>
    <message>
        <source>непарная закрывающая скобка: %1</source>
        <translation>unmatched closing parenthesis: %1</translation>
    </message>
    <message>
        <source>оператор без правого операнда в конце выражения</source>
        <translation>operator without a right operand at the end of the expression</translation>
    </message>
    <message>
        <source>незакрытая скобка «(»</source>
        <translation>unclosed parenthesis “(”</translation>
    </message>
    <message>
        <source>Строка %1</source>
        <translation>Row %1</translation>
    </message>
    <message>
        <source>Разложение по первому столбцу</source>
        <translation>Expansion along the first column</translation>
    </message>
    <message>
        <source>Матрица алгебраических дополнений</source>
        <translation>Cofactor matrix</translation>
    </message>
    <message>
        <source>Присоединённая матрица adj A = (Aᵢⱼ)ᵀ</source>
        <translation>Adjugate matrix adj A = (Aᵢⱼ)ᵀ</translation>
    </message>
    <message>
        <source>Деление на det A = %1: элемент Aᵢⱼ / det A встаёт в строку j, столбец i</source>
        <translation>Division by det A = %1: the element Aᵢⱼ / det A goes to row j, column i</translation>
    </message>
    <message>
        <source>A%1 / det A = %2 / %3 = %4  →  строка %5, столбец %6</source>
        <translation>A%1 / det A = %2 / %3 = %4  →  row %5, column %6</translation>
    </message>
    <message>
        <source>Выражение: %1</source>
        <translation>Expression: %1</translation>
    </message>
    <message>
        <source>Постфиксная запись: %1</source>
        <translation>Postfix notation: %1</translation>
    </message>
    <message>
        <source>Шаг %1</source>
        <translation>Step %1</translation>
    </message>
    <message>
        <source>столбцов у %1 %2, строк у %3 %4</source>
        <translation>%1 has %2 columns, %3 has %4 rows</translation>
    </message>
    <message>
        <source>размеры %1 и %2 не совпадают</source>
        <translation>the sizes %1 and %2 differ</translation>
    </message>
    <message>
        <source>Результат: %1 (%2)</source>
        <translation>Result: %1 (%2)</translation>
    </message>
    <message>
        <source>строка %1: %2</source>
        <translation>row %1: %2</translation>
    </message>
    <message>
        <source>матрица %1 на %2. </source>
        <translation>matrix %1 by %2. </translation>
    </message>
    <message>
        <source>⋮ (показано %1 из %2 строк)</source>
        <translation>⋮ (%1 of %2 rows shown)</translation>
    </message>
    <message>
        <source>вычисляется…</source>
        <translation>computing…</translation>
    </message>
    <message>
        <source>Копировать как текст</source>
        <translation>Copy as text</translation>
    </message>
    <message>
        <source>Копировать как LaTeX</source>
        <translation>Copy as LaTeX</translation>
    </message>
    <message>
        <source>Сохранить…</source>
        <translation>Save…</translation>
    </message>
    <message>
        <source>Ход решения</source>
        <translation>Solution steps</translation>
    </message>
    <message>
        <source>шаги предыдущего нажатия «=»; новые появятся после следующего «=»</source>
        <translation>steps of the previous “=”; new ones appear after the next “=”</translation>
    </message>
    <message>
        <source>Ход решения: %1</source>
        <translation>Solution steps: %1</translation>
    </message>
    <message>
        <source>шаги предыдущего нажатия «=»</source>
        <translation>steps of the previous “=”</translation>
    </message>
    <message>
        <source>Сохранить ход решения</source>
        <translation>Save solution steps</translation>
    </message>
    <message>
        <source>Текст (*.txt);;LaTeX (*.tex);;HTML (*.html)</source>
        <translation>Text (*.txt);;LaTeX (*.tex);;HTML (*.html)</translation>
    </message>
    <message>
        <source>Файл не сохранён: %1</source>
        <translation>The file was not saved: %1</translation>
    </message>
    <message>
        <source>Алгебраические дополнения Aᵢⱼ = (−1)ⁱ⁺ʲ · det Mᵢⱼ</source>
        <translation>Cofactors Aᵢⱼ = (−1)ⁱ⁺ʲ · det Mᵢⱼ</translation>
    </message>
    <message>
        <source>ru</source>
        <comment>the language code of the texts, for the exported HTML</comment>
        <translation>en</translation>
    </message>
    <message>
        <source>каждое произведение точное, сумма округляется до одинарной точности после каждого слагаемого</source>
        <translation>every product is exact; the sum is rounded to single precision after each term</translation>
    </message>
    <message>
        <source>показаны %1 строк из %2</source>
        <translation>showing %1 of %2 rows</translation>
    </message>
    <message>
        <source>показаны %1 столбцов из %2</source>
        <translation>showing %1 of %2 columns</translation>
    </message>
    <message>
        <source>знак %1 (пробел)</source>
        <translation>character %1 (a blank)</translation>
    </message>
    <message>
        <source>уровень %1</source>
        <translation>level %1</translation>
    </message>
    <message>
        <source>точно</source>
        <translation>exact</translation>
    </message>
    <message>
        <source>слагаемое</source>
        <translation>term</translation>
    </message>
    <message>
        <source>разность</source>
        <translation>difference</translation>
    </message>
    <message>
        <source>здесь начинается округление</source>
        <translation>the rounding begins here</translation>
    </message>
    <message>
        <source>сокращение: у точной суммы %1 цифр(ы), у наибольшего слагаемого %2</source>
        <translation>cancellation: the exact sum has %1 digit(s), its largest term %2</translation>
    </message>
    <message>
        <source>результат в окне точный</source>
        <translation>the window&apos;s result is exact</translation>
    </message>
    <message>
        <source>точно: все элементы (%1) без округления</source>
        <translation>exact: all elements (%1) without rounding</translation>
    </message>
    <message>
        <source>точно: округлены %1 из %2 элементов, наибольшая относительная погрешность %3</source>
        <translation>exact: %1 of %2 elements rounded, largest relative error %3</translation>
    </message>
    <message>
        <source>результат в окне: относительная погрешность %1</source>
        <translation>the window&apos;s result: relative error %1</translation>
    </message>
    <message>
        <source>Другой метод, точно: Гаусс — Жордан [A | E] → [E | A⁻¹] в простых дробях (результат в окне получен не им)</source>
        <translation>Another method, exact: Gauss–Jordan [A | E] → [E | A⁻¹] in reduced fractions (not how the window&apos;s result is computed)</translation>
    </message>
    <message>
        <source>Другой метод, точно: приведение к треугольному виду в простых дробях (результат в окне получен не им)</source>
        <translation>Another method, exact: row reduction to triangular form in reduced fractions (not how the window&apos;s result is computed)</translation>
    </message>
    <message>
        <source>det A = 0: в столбце нет ненулевого ведущего элемента</source>
        <translation>det A = 0: a column has no nonzero pivot</translation>
    </message>
</context>
<context>
    <name>Tolvane</name>
    <message>
        <source>Tolvane</source>
        <translation>Tolvane</translation>
    </message>
    <message>
        <source>Операции  с матрицами</source>
        <translation>Matrix operations</translation>
    </message>
    <message>
        <source>Введите число, большее нуля!</source>
        <translation>Enter a number greater than zero!</translation>
    </message>
    <message>
        <source>Введите число от 1 до 181!</source>
        <translation>Enter a number from 1 to 181!</translation>
    </message>
    <message>
        <source>Введите число!</source>
        <translation>Enter a number!</translation>
    </message>
    <message>
        <source>Введите число! Строка %1, столбец %2: «%3» — элементы от %4 до %5.</source>
        <translation>Enter a number! Row %1, column %2: “%3”; elements range from %4 to %5.</translation>
    </message>
    <message>
        <source>Ошибка в выражении!</source>
        <translation>Invalid expression!</translation>
    </message>
    <message>
        <source>Ошибка размерности!</source>
        <translation>Dimension mismatch!</translation>
    </message>
    <message>
        <source>Переполнение!</source>
        <translation>Overflow!</translation>
    </message>
    <message>
        <source>Ошибка вычисления!</source>
        <translation>Calculation error!</translation>
    </message>
    <message>
        <source>Порядок матрицы слишком велик! Обратная матрица вычисляется до порядка %1.</source>
        <translation>The order of the matrix is too large! The inverse is computed up to order %1.</translation>
    </message>
    <message>
        <source>Порядок матрицы слишком велик! Определитель вычисляется до порядка %1.</source>
        <translation>The order of the matrix is too large! The determinant is computed up to order %1.</translation>
    </message>
    <message>
        <source>Внутренняя ошибка: %1</source>
        <translation>Internal error: %1</translation>
    </message>
    <message>
        <source>Копировать</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>Вставить</source>
        <translation>Paste</translation>
    </message>
    <message>
        <source>Открыть…</source>
        <translation>Open…</translation>
    </message>
    <message>
        <source>Сохранить как…</source>
        <translation>Save as…</translation>
    </message>
    <message>
        <source>Очистить</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>Ход решения…</source>
        <translation>Solution steps…</translation>
    </message>
    <message>
        <source>Открыть матрицу</source>
        <translation>Open matrix</translation>
    </message>
    <message>
        <source>Сохранить матрицу</source>
        <translation>Save matrix</translation>
    </message>
    <message>
        <source>Матрицы (*.csv *.txt *.tsv *.tab *.dat *.mtx)</source>
        <translation>Matrices (*.csv *.txt *.tsv *.tab *.dat *.mtx)</translation>
    </message>
    <message>
        <source>Все файлы (*)</source>
        <translation>All files (*)</translation>
    </message>
    <message>
        <source>CSV, запятая и десятичная точка (*.csv)</source>
        <translation>CSV, comma and decimal point (*.csv)</translation>
    </message>
    <message>
        <source>CSV для электронных таблиц (*.csv)</source>
        <translation>CSV for spreadsheets (*.csv)</translation>
    </message>
    <message>
        <source>Текст, разделённый табуляцией (*.txt *.tsv)</source>
        <translation>Tab-separated text (*.txt *.tsv)</translation>
    </message>
    <message>
        <source>Matrix Market (*.mtx)</source>
        <translation>Matrix Market (*.mtx)</translation>
    </message>
    <message>
        <source>В матрице есть ячейка без числа: введите число!</source>
        <translation>A cell of the matrix holds no number: enter a number!</translation>
    </message>
    <message>
        <source>Операция</source>
        <translation>Operation</translation>
    </message>
    <message>
        <source>Сложение</source>
        <translation>Addition</translation>
    </message>
    <message>
        <source>Вычитание</source>
        <translation>Subtraction</translation>
    </message>
    <message>
        <source>Умножение</source>
        <translation>Multiplication</translation>
    </message>
    <message>
        <source>Определитель</source>
        <translation>Determinant</translation>
    </message>
    <message>
        <source>Обратная матрица</source>
        <translation>Inverse matrix</translation>
    </message>
    <message>
        <source>Выражение</source>
        <translation>Expression</translation>
    </message>
    <message>
        <source>+</source>
        <translation>+</translation>
    </message>
    <message>
        <source>-</source>
        <translation>-</translation>
    </message>
    <message>
        <source>x</source>
        <translation>x</translation>
    </message>
    <message>
        <source>Размерность матриц</source>
        <translation>Matrix sizes</translation>
    </message>
    <message>
        <source>A:</source>
        <translation>A:</translation>
    </message>
    <message>
        <source>B:</source>
        <translation>B:</translation>
    </message>
    <message>
        <source>X</source>
        <translation>X</translation>
    </message>
    <message>
        <source>=</source>
        <translation>=</translation>
    </message>
    <message>
        <source>Обратная матрица не существует</source>
        <translation>The matrix has no inverse</translation>
    </message>
    <message>
        <source>Выражение заполнено: не более %1 символов.</source>
        <translation>The expression is full: at most %1 characters.</translation>
    </message>
    <message>
        <source>Строк матрицы A</source>
        <translation>Rows of matrix A</translation>
    </message>
    <message>
        <source>Столбцов матрицы A</source>
        <translation>Columns of matrix A</translation>
    </message>
    <message>
        <source>Строк матрицы B</source>
        <translation>Rows of matrix B</translation>
    </message>
    <message>
        <source>Столбцов матрицы B</source>
        <translation>Columns of matrix B</translation>
    </message>
    <message>
        <source>Элемент матрицы A</source>
        <translation>Element of matrix A</translation>
    </message>
    <message>
        <source>Элемент матрицы B</source>
        <translation>Element of matrix B</translation>
    </message>
    <message>
        <source>Матрица A</source>
        <translation>Matrix A</translation>
    </message>
    <message>
        <source>Матрица B</source>
        <translation>Matrix B</translation>
    </message>
    <message>
        <source>Результат</source>
        <translation>Result</translation>
    </message>
    <message>
        <source>Вычислить</source>
        <translation>Calculate</translation>
    </message>
    <message>
        <source>A</source>
        <translation>A</translation>
    </message>
    <message>
        <source>B</source>
        <translation>B</translation>
    </message>
    <message>
        <source>строка %1</source>
        <translation>row %1</translation>
    </message>
    <message>
        <source>столбец %1</source>
        <translation>column %1</translation>
    </message>
    <message>
        <source>%1, %2, %3: %4</source>
        <translation>%1, %2, %3: %4</translation>
    </message>
    <message>
        <source>%1, %2</source>
        <translation>%1, %2</translation>
    </message>
    <message>
        <source>Строк: %1, столбцов: %2.</source>
        <translation>Rows: %1, columns: %2.</translation>
    </message>
    <message>
        <source> Строка %1: %2.</source>
        <translation> Row %1: %2.</translation>
    </message>
    <message>
        <source>Матричный калькулятор: сумма, разность и произведение матриц A и B, определитель и обратная матрица A, выражения над A и B.</source>
        <translation>A matrix calculator: the sum, difference and product of matrices A and B, the determinant and the inverse of A, expressions over A and B.</translation>
    </message>
    <message>
        <source>Язык окна: ru (русский) или en (английский); без этого параметра — язык рабочего стола.</source>
        <translation>The language of the window: ru (Russian) or en (English); without this option, the desktop&apos;s language.</translation>
    </message>
    <message>
        <source>язык</source>
        <translation>language</translation>
    </message>
    <message>
        <source>--lang: языка «%1» нет; укажите ru или en (см. tolvane --help)</source>
        <translation>--lang: there is no language &apos;%1&apos;; use ru or en (see tolvane --help)</translation>
    </message>
    <message>
        <source>лишний аргумент «%1»: программа не принимает аргументов (см. tolvane --help)</source>
        <translation>unexpected argument &apos;%1&apos;; the program takes no arguments (see tolvane --help)</translation>
    </message>
    <message>
        <source>не найден дисплей: задайте DISPLAY или WAYLAND_DISPLAY (или QT_QPA_PLATFORM=offscreen для невидимого окна) / no display found: set DISPLAY or WAYLAND_DISPLAY (or QT_QPA_PLATFORM=offscreen for a window nobody sees)</source>
        <translation>no display found: set DISPLAY or WAYLAND_DISPLAY (or QT_QPA_PLATFORM=offscreen for a window nobody sees)</translation>
    </message>
    <message>
        <source>Отменить: %1</source>
        <translation>Undo: %1</translation>
    </message>
    <message>
        <source>Повторить: %1</source>
        <translation>Redo: %1</translation>
    </message>
    <message>
        <source>Отменить</source>
        <translation>Undo</translation>
    </message>
    <message>
        <source>Повторить</source>
        <translation>Redo</translation>
    </message>
    <message>
        <source>ввод элемента матрицы %1</source>
        <translation>entry of an element of matrix %1</translation>
    </message>
    <message>
        <source>вставка в матрицу %1</source>
        <translation>paste into matrix %1</translation>
    </message>
    <message>
        <source>очистка матрицы %1</source>
        <translation>clearing of matrix %1</translation>
    </message>
    <message>
        <source>открытие файла в матрицу %1</source>
        <translation>opening of a file into matrix %1</translation>
    </message>
    <message>
        <source>изменение размера матрицы %1</source>
        <translation>resizing of matrix %1</translation>
    </message>
    <message>
        <source>%1%2…%3 (цифр: %4)</source>
        <translation>%1%2…%3 (%4 digits)</translation>
    </message>
    <message>
        <source>Точное значение: %1</source>
        <translation>Exact value: %1</translation>
    </message>
    <message>
        <source>Показано без округления</source>
        <translation>Shown without rounding</translation>
    </message>
    <message>
        <source>Погрешность округления: %1</source>
        <translation>Rounding error: %1</translation>
    </message>
    <message>
        <source>Относительная погрешность округления: %1</source>
        <translation>Relative rounding error: %1</translation>
    </message>
    <message>
        <source>Копировать точно</source>
        <translation>Copy exactly</translation>
    </message>
    <message>
        <source>Точный определитель равен 0: точной обратной матрицы нет, показана обратная к округлённому определителю</source>
        <translation>The exact determinant is 0: there is no exact inverse; this is the inverse for the rounded determinant</translation>
    </message>
</context>
</TS>
