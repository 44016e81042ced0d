<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="zh_CN">
<context>
    <name>ParamTable</name>
    <message>
        <source>透明</source>
        <translation>Transparent</translation>
    </message>
    <message>
        <source>旋转角度</source>
        <translation>Rotation angle</translation>
    </message>
    <message>
        <source>图像dpi</source>
        <translation>Image dpi</translation>
    </message>
    <message>
        <source>二值化阀值</source>
        <translation>Binarization threshold</translation>
    </message>
    <message>
        <source>透明度</source>
        <translation>Opacity</translation>
    </message>
    <message>
        <source>输出时裁去四周白边</source>
        <translation>Crop the white margins on output</translation>
    </message>
    <message>
        <source>图章进行二值化处理,二值化阀值为</source>
        <translation>Binarize the seal, with the threshold</translation>
    </message>
    <message>
        <source>实时刷新界面</source>
        <translation>Refresh while editing</translation>
    </message>
    <message>
        <source>边框类型</source>
        <translation>Frame type</translation>
    </message>
    <message>
        <source>矩形宽度</source>
        <translation>Rectangle width</translation>
    </message>
    <message>
        <source>矩形高度</source>
        <translation>Rectangle height</translation>
    </message>
    <message>
        <source>边框线宽</source>
        <translation>Frame line width</translation>
    </message>
    <message>
        <source>显示位置x</source>
        <translation>Position x</translation>
    </message>
    <message>
        <source>显示位置y</source>
        <translation>Position y</translation>
    </message>
    <message>
        <source>线条平滑</source>
        <translation>Smooth lines</translation>
    </message>
    <message>
        <source>边框填充</source>
        <translation>Frame fill</translation>
    </message>
    <message>
        <source>自定义填充图案</source>
        <translation>Custom fill pattern</translation>
    </message>
    <message>
        <source>文字</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>起始角度</source>
        <translation>Start angle</translation>
    </message>
    <message>
        <source>截止角度</source>
        <translation>End angle</translation>
    </message>
    <message>
        <source>文字与边界间距</source>
        <translation>Distance from the edge</translation>
    </message>
    <message>
        <source>强制宽度</source>
        <translation>Forced width</translation>
    </message>
    <message>
        <source>强制高度</source>
        <translation>Forced height</translation>
    </message>
    <message>
        <source>强制文字外观</source>
        <translation>Force the letter shape</translation>
    </message>
    <message>
        <source>V弧形</source>
        <translation>V arc</translation>
    </message>
    <message>
        <source>强制字体粗细</source>
        <translation>Forced font weight</translation>
    </message>
    <message>
        <source>副文文字</source>
        <translation>Sub-text</translation>
    </message>
    <message>
        <source>强制字间距</source>
        <translation>Forced letter spacing</translation>
    </message>
    <message>
        <source>文字平滑</source>
        <translation>Smooth text</translation>
    </message>
    <message>
        <source>显示实心五星</source>
        <translation>Show the solid star</translation>
    </message>
    <message>
        <source>显示空心五星</source>
        <translation>Show the hollow star</translation>
    </message>
    <message>
        <source>用*替换五星</source>
        <translation>Use * for the star</translation>
    </message>
    <message>
        <source>图章当中</source>
        <translation>Seal centre</translation>
    </message>
    <message>
        <source>自行指定</source>
        <translation>Own position</translation>
    </message>
    <message>
        <source>使用外部图片</source>
        <translation>Use an external picture</translation>
    </message>
    <message>
        <source>图片缩放</source>
        <translation>Picture scale</translation>
    </message>
    <message>
        <source>图片旋转</source>
        <translation>Picture rotation</translation>
    </message>
    <message>
        <source>显示</source>
        <translation>Show</translation>
    </message>
    <message>
        <source>线类型</source>
        <translation>Line type</translation>
    </message>
    <message>
        <source>线宽</source>
        <translation>Line width</translation>
    </message>
    <message>
        <source>宽度</source>
        <translation>Width</translation>
    </message>
    <message>
        <source>高度</source>
        <translation>Height</translation>
    </message>
    <message>
        <source>圆形(椭圆)</source>
        <translation>Circle (ellipse)</translation>
    </message>
    <message>
        <source>矩形</source>
        <translation>Rectangle</translation>
    </message>
    <message>
        <source>圆角矩形</source>
        <translation>Rounded rectangle</translation>
    </message>
    <message>
        <source>上三角形</source>
        <translation>Triangle up</translation>
    </message>
    <message>
        <source>下三角形</source>
        <translation>Triangle down</translation>
    </message>
    <message>
        <source>左三角形</source>
        <translation>Triangle left</translation>
    </message>
    <message>
        <source>右三角形</source>
        <translation>Triangle right</translation>
    </message>
    <message>
        <source>菱形</source>
        <translation>Diamond</translation>
    </message>
    <message>
        <source>横线</source>
        <translation>Horizontal</translation>
    </message>
    <message>
        <source>竖线</source>
        <translation>Vertical</translation>
    </message>
    <message>
        <source>斜线1</source>
        <translation>Diagonal 1</translation>
    </message>
    <message>
        <source>斜线2</source>
        <translation>Diagonal 2</translation>
    </message>
    <message>
        <source>不填充</source>
        <translation>No fill</translation>
    </message>
    <message>
        <source>格式%1:%2</source>
        <translation>Pattern %1:%2</translation>
    </message>
    <message>
        <source>自定义填充图片</source>
        <translation>Custom fill picture</translation>
    </message>
    <message>
        <source>高斯模糊</source>
        <translation>Gaussian blur</translation>
    </message>
    <message>
        <source>亮度</source>
        <translation>Brightness</translation>
    </message>
    <message>
        <source>对比度</source>
        <translation>Contrast</translation>
    </message>
    <message>
        <source>饱和度</source>
        <translation>Saturation</translation>
    </message>
    <message>
        <source>海绵</source>
        <translation>Sponge</translation>
    </message>
</context>
<context>
    <name>cli</name>
    <message>
        <source>文件不存在!</source>
        <translation>File not found: </translation>
    </message>
    <message>
        <source>%1 takes a whole number from %2 to %3, not &apos;%4&apos;</source>
        <translation>%1 takes a whole number from %2 to %3, not &apos;%4&apos;</translation>
    </message>
    <message>
        <source>--set takes KEY=VALUE, not &apos;%1&apos;</source>
        <translation>--set takes KEY=VALUE, not &apos;%1&apos;</translation>
    </message>
    <message>
        <source>a whole number from %1 to %2</source>
        <translation>a whole number from %1 to %2</translation>
    </message>
    <message>
        <source>0 or 1</source>
        <translation>0 or 1</translation>
    </message>
    <message>
        <source>an item number from %1 to %2</source>
        <translation>an item number from %1 to %2</translation>
    </message>
    <message>
        <source>a text in UTF-8 of at most %1 characters</source>
        <translation>a text in UTF-8 of at most %1 characters</translation>
    </message>
    <message>
        <source>a colour as its stored whole number (0x00BBGGRR in decimal, 255 is red)</source>
        <translation>a colour as its stored whole number (0x00BBGGRR in decimal, 255 is red)</translation>
    </message>
    <message>
        <source>a font in its stored form (32 hexadecimal digits, then the face name)</source>
        <translation>a font in its stored form (32 hexadecimal digits, then the face name)</translation>
    </message>
    <message>
        <source>unknown key &apos;%1&apos;</source>
        <translation>unknown key &apos;%1&apos;</translation>
    </message>
    <message>
        <source>%1=%2: %1 takes %3</source>
        <translation>%1=%2: %1 takes %3</translation>
    </message>
    <message>
        <source>格式%1为空!</source>
        <translation>Format %1 is empty: </translation>
    </message>
    <message>
        <source>不是格式文件!</source>
        <translation>Not a format store: </translation>
    </message>
    <message>
        <source>--store and --slot go together</source>
        <translation>--store and --slot go together</translation>
    </message>
    <message>
        <source>--%1 needs a file name</source>
        <translation>--%1 needs a file name</translation>
    </message>
    <message>
        <source>Try &apos;qzstampora-cli --help&apos;.</source>
        <translation>Try &apos;qzstampora-cli --help&apos;.</translation>
    </message>
    <message>
        <source>第%1行: </source>
        <translation>Row %1: </translation>
    </message>
    <message>
        <source>文件名为空!</source>
        <translation>The file name is empty.</translation>
    </message>
    <message>
        <source>文件名无效!</source>
        <translation>Invalid file name: </translation>
    </message>
    <message>
        <source>文件太大,不能读取!</source>
        <translation>The file is too large to read: </translation>
    </message>
    <message>
        <source>文件读取失败!</source>
        <translation>Could not read the file: </translation>
    </message>
    <message>
        <source>目录不能被建立!</source>
        <translation>Could not create the folder:</translation>
    </message>
    <message>
        <source>内存不足,图章不能生成!</source>
        <translation>Not enough memory to generate the seal.</translation>
    </message>
    <message>
        <source>图章生成失败!</source>
        <translation>The seal could not be generated.</translation>
    </message>
    <message>
        <source>batch needs --%1</source>
        <translation>batch needs --%1</translation>
    </message>
    <message>
        <source>unexpected argument &apos;%1&apos;</source>
        <translation>unexpected argument &apos;%1&apos;</translation>
    </message>
    <message>
        <source>--ext %1 is no type batch writes; the types are %2</source>
        <translation>--ext %1 is no type batch writes; the types are %2</translation>
    </message>
    <message>
        <source>--out-dir needs a folder</source>
        <translation>--out-dir needs a folder</translation>
    </message>
    <message>
        <source>引号没有结束,CSV文件不能读取!</source>
        <translation>A quote never ends; the CSV file cannot be read: </translation>
    </message>
    <message>
        <source>CSV文件为空!</source>
        <translation>The CSV file is empty: </translation>
    </message>
    <message>
        <source>未知的键!</source>
        <translation>Unknown key: </translation>
    </message>
    <message>
        <source>文件名与第%1行重复!</source>
        <translation>The file name repeats row %1: </translation>
    </message>
    <message>
        <source>列数与标题行不同!</source>
        <translation>The row has another number of columns than the header line.</translation>
    </message>
    <message>
        <source>不能覆盖格式文件!</source>
        <translation>Will not write over the format store: </translation>
    </message>
    <message>
        <source>不能覆盖CSV文件!</source>
        <translation>Will not write over the CSV file: </translation>
    </message>
    <message>
        <source>info needs one FILE</source>
        <translation>info needs one FILE</translation>
    </message>
    <message>
        <source>文件中图片序号不能小于0</source>
        <translation>The picture number in the file cannot be below 0</translation>
    </message>
    <message>
        <source>文件中图片序号不能大于或等于</source>
        <translation>The picture number in the file must be less than </translation>
    </message>
    <message>
        <source>slots needs --store FILE</source>
        <translation>slots needs --store FILE</translation>
    </message>
    <message>
        <source>qzstampora-cli render [-o OUT|-] [--format TYPE] [--dpi N] [--store FILE --slot N]
                        [--settings FILE] [--set KEY=VALUE]... [--no-crop] [--binarize]
                        [--threshold N]
</source>
        <translation>qzstampora-cli render [-o OUT|-] [--format TYPE] [--dpi N] [--store FILE --slot N]
                        [--settings FILE] [--set KEY=VALUE]... [--no-crop] [--binarize]
                        [--threshold N]
</translation>
    </message>
    <message>
        <source>writes the seal as &quot;保存图章&quot; does, without questions; OUT (default seal.png) is
replaced, and &quot;-&quot; is standard output. OUT&apos;s extension, in any letter case, chooses
the type: .png, .bmp, .jpg .jpeg .jpe .jfif, .tif .tiff, .gif, .svg, .pdf;
--format TYPE names it otherwise (standard output: PNG unless --format).
Without --store/--settings the design is the one a first start shows.
--settings FILE loads section &quot;0&quot; of that file. KEY is a key of a stored design
(arc_1, ImgQxd, frame_type1, fw_text3, zywz_5 ...); texts are plain UTF-8, other
values in their stored form, and each must be one its control can hold.
--dpi N (50-500) renders the design at N dpi with every length scaled along.
White margins are cropped unless --no-crop.
</source>
        <translation>writes the seal as &quot;Save Seal&quot; does, without questions; OUT (default seal.png) is
replaced, and &quot;-&quot; is standard output. OUT&apos;s extension, in any letter case, chooses
the type: .png, .bmp, .jpg .jpeg .jpe .jfif, .tif .tiff, .gif, .svg, .pdf;
--format TYPE names it otherwise (standard output: PNG unless --format).
Without --store/--settings the design is the one a first start shows.
--settings FILE loads section &quot;0&quot; of that file. KEY is a key of a stored design
(arc_1, ImgQxd, frame_type1, fw_text3, zywz_5 ...); texts are plain UTF-8, other
values in their stored form, and each must be one its control can hold.
--dpi N (50-500) renders the design at N dpi with every length scaled along.
White margins are cropped unless --no-crop.
</translation>
    </message>
    <message>
        <source>qzstampora-cli info FILE|- [--frame N]
</source>
        <translation>qzstampora-cli info FILE|- [--frame N]
</translation>
    </message>
    <message>
        <source>prints key=value lines: type, width, height, dpi_x, dpi_y, frames, bits, samples.
FILE &quot;-&quot; reads standard input.
</source>
        <translation>prints key=value lines: type, width, height, dpi_x, dpi_y, frames, bits, samples.
FILE &quot;-&quot; reads standard input.
</translation>
    </message>
    <message>
        <source>qzstampora-cli slots --store FILE
</source>
        <translation>qzstampora-cli slots --store FILE
</translation>
    </message>
    <message>
        <source>lists the formats of a format store.
</source>
        <translation>lists the formats of a format store.
</translation>
    </message>
    <message>
        <source>qzstampora-cli mosaic IN OUT [--passes N] [--block N] [--ratio N] [--seed N]
                        [--format TYPE] [DESIGN]
</source>
        <translation>qzstampora-cli mosaic IN OUT [--passes N] [--block N] [--ratio N] [--seed N]
                        [--format TYPE] [DESIGN]
</translation>
    </message>
    <message>
        <source>&quot;马赛克处理&quot;: scatters white blocks, and --ratio percent (0-100, default 1) in the
frame colour, inside the main frame&apos;s outline of the design, placed at the
top-left corner of IN. DESIGN is --store FILE --slot N, --settings FILE and
--set KEY=VALUE as for render (without them, the first-start design).
--passes is &quot;马赛克次数&quot; (1-999999, default 1500): N + 1 passes are made.
--block is &quot;块大小&quot; (1-5, default 1). --seed makes the run repeatable.
OUT is written by its type as for render (.png, .bmp, .jpg, .tif, .gif) with
IN&apos;s resolution; PNG and GIF keep white transparent. IN and OUT may be &quot;-&quot;.
</source>
        <translation>&quot;Mosaic&quot;: scatters white blocks, and --ratio percent (0-100, default 1) in the
frame colour, inside the main frame&apos;s outline of the design, placed at the
top-left corner of IN. DESIGN is --store FILE --slot N, --settings FILE and
--set KEY=VALUE as for render (without them, the first-start design).
--passes is &quot;Mosaic passes&quot; (1-999999, default 1500): N + 1 passes are made.
--block is &quot;Block size&quot; (1-5, default 1). --seed makes the run repeatable.
OUT is written by its type as for render (.png, .bmp, .jpg, .tif, .gif) with
IN&apos;s resolution; PNG and GIF keep white transparent. IN and OUT may be &quot;-&quot;.
</translation>
    </message>
    <message>
        <source>qzstampora-cli soften IN OUT [--factor N] [--format TYPE]
</source>
        <translation>qzstampora-cli soften IN OUT [--factor N] [--format TYPE]
</translation>
    </message>
    <message>
        <source>&quot;柔化处理&quot;: box average over an N x N window (1-20, default 2; even N counts as
N + 1). OUT as for mosaic.
</source>
        <translation>&quot;Soften&quot;: box average over an N x N window (1-20, default 2; even N counts as
N + 1). OUT as for mosaic.
</translation>
    </message>
    <message>
        <source>qzstampora-cli transparency IN OUT [--opacity N] [--format png]
</source>
        <translation>qzstampora-cli transparency IN OUT [--opacity N] [--format png]
</translation>
    </message>
    <message>
        <source>writes IN as an RGBA PNG with every alpha scaled by N percent (0-100, default 90)
and pure white fully transparent, with IN&apos;s resolution. OUT is a PNG file or &quot;-&quot;.
</source>
        <translation>writes IN as an RGBA PNG with every alpha scaled by N percent (0-100, default 90)
and pure white fully transparent, with IN&apos;s resolution. OUT is a PNG file or &quot;-&quot;.
</translation>
    </message>
    <message>
        <source>qzstampora-cli age IN OUT [--strength N] [--seed N] [--format TYPE]
</source>
        <translation>qzstampora-cli age IN OUT [--strength N] [--seed N] [--format TYPE]
</translation>
    </message>
    <message>
        <source>&quot;做旧&quot;: the look of a real impression (uneven ink, clustered gaps, rough edges).
--strength 0-100 (default 50; 0 leaves the picture as it is). --seed N
(0-2147483647, default 0) chooses the impression: the same seed gives the same
file. OUT as for mosaic.
</source>
        <translation>&quot;Age&quot;: the look of a real impression (uneven ink, clustered gaps, rough edges).
--strength 0-100 (default 50; 0 leaves the picture as it is). --seed N
(0-2147483647, default 0) chooses the impression: the same seed gives the same
file. OUT as for mosaic.
</translation>
    </message>
    <message>
        <source>usage:
</source>
        <translation>usage:
</translation>
    </message>
    <message>
        <source>qzstampora-cli --version | --help | COMMAND --help
</source>
        <translation>qzstampora-cli --version | --help | COMMAND --help
</translation>
    </message>
    <message>
        <source>Options take --opt VALUE or --opt=VALUE; -- ends the options.
Exit codes: 0 success, 1 error (the message goes to stderr), 2 usage error.
</source>
        <translation>Options take --opt VALUE or --opt=VALUE; -- ends the options.
Exit codes: 0 success, 1 error (the message goes to stderr), 2 usage error.
</translation>
    </message>
    <message>
        <source>unknown command &apos;%1&apos;</source>
        <translation>unknown command &apos;%1&apos;</translation>
    </message>
    <message>
        <source>图像保存失败!</source>
        <translation>Could not save the image: </translation>
    </message>
    <message>
        <source>--format %1 is no type this command writes; the types are %2</source>
        <translation>--format %1 is no type this command writes; the types are %2</translation>
    </message>
    <message>
        <source>&apos;%1&apos; names a type this command does not write; the types are %2</source>
        <translation>&apos;%1&apos; names a type this command does not write; the types are %2</translation>
    </message>
    <message>
        <source>&apos;%1&apos; names the type %2, --format says %3</source>
        <translation>&apos;%1&apos; names the type %2, --format says %3</translation>
    </message>
    <message>
        <source>the name &apos;%1&apos; tells no file type: end it in %2, or give --format TYPE</source>
        <translation>the name &apos;%1&apos; tells no file type: end it in %2, or give --format TYPE</translation>
    </message>
    <message>
        <source>不能覆盖设置文件!</source>
        <translation>Will not write over the settings file: </translation>
    </message>
    <message>
        <source>%1 needs IN and OUT</source>
        <translation>%1 needs IN and OUT</translation>
    </message>
    <message>
        <source>内存不足</source>
        <translation>Not enough memory</translation>
    </message>
    <message>
        <source>已完成 %1/%2 行,每秒 %3 行,还需约 %4 秒</source>
        <translation>%1/%2 rows done, %3 rows a second, about %4 s left</translation>
    </message>
    <message>
        <source>另有%1行未能写出,不再逐行列出。</source>
        <translation>%1 more rows could not be written; they are not listed one by one.</translation>
    </message>
    <message>
        <source>--seed goes with --age</source>
        <translation>--seed goes with --age</translation>
    </message>
    <message>
        <source>--age ages pictures: --ext %1 is a vector type</source>
        <translation>--age ages pictures: --ext %1 is a vector type</translation>
    </message>
    <message>
        <source>这一行太长!</source>
        <translation>This row is too long.</translation>
    </message>
    <message>
        <source>qzstampora-cli batch --store FILE --slot N --csv FILE --out-dir DIR [--ext png]
                        [--age N [--seed N]]
</source>
        <translation>qzstampora-cli batch --store FILE --slot N --csv FILE --out-dir DIR [--ext png]
                        [--age N [--seed N]]
</translation>
    </message>
    <message>
        <source>renders one seal per CSV row (UTF-8 or GBK; the separator is &quot;,&quot;, &quot;;&quot; or a
tab, as the header line shows). The first column names each file; its heading
is free, or a key that is applied too. Other headings are keys as for --set.
A CSV that cannot be parsed is refused whole, naming the row. Refused or failed
rows are reported by row number (exit 1; after a hundred they are counted).
--ext is a type as for render. --age N (0-100) gives every seal the look of
a real impression as &quot;age&quot; does, row R with the seed R + --seed (default 0),
so the set varies and the same batch gives the same files. On a terminal a
batch longer than a second shows its progress on standard error.
</source>
        <translation>renders one seal per CSV row (UTF-8 or GBK; the separator is &quot;,&quot;, &quot;;&quot; or a
tab, as the header line shows). The first column names each file; its heading
is free, or a key that is applied too. Other headings are keys as for --set.
A CSV that cannot be parsed is refused whole, naming the row. Refused or failed
rows are reported by row number (exit 1; after a hundred they are counted).
--ext is a type as for render. --age N (0-100) gives every seal the look of
a real impression as &quot;age&quot; does, row R with the seed R + --seed (default 0),
so the set varies and the same batch gives the same files. On a terminal a
batch longer than a second shows its progress on standard error.
</translation>
    </message>
</context>
<context>
    <name>qzs</name>
    <message>
        <source>格式%1:</source>
        <translation>Format %1:</translation>
    </message>
    <message>
        <source>调用</source>
        <translation>Using </translation>
    </message>
    <message>
        <source>保存为格式%1:</source>
        <translation>Saved as format %1:</translation>
    </message>
    <message>
        <source>源文件和目标文件相同,无须导出!</source>
        <translation>The source and the target are the same file; there is nothing to export.</translation>
    </message>
    <message>
        <source>格式文件不存在!</source>
        <translation>The format store does not exist.</translation>
    </message>
    <message>
        <source>目标文件已存在,不能被覆盖!</source>
        <translation>The target file exists and cannot be replaced.</translation>
    </message>
    <message>
        <source>导出成功!</source>
        <translation>Exported.</translation>
    </message>
    <message>
        <source>导出失败!</source>
        <translation>The export failed.</translation>
    </message>
    <message>
        <source>导入失败!</source>
        <translation>The import failed.</translation>
    </message>
    <message>
        <source>源文件和目标文件相同,无须导入!</source>
        <translation>The source and the target are the same file; there is nothing to import.</translation>
    </message>
    <message>
        <source>导入成功!</source>
        <translation>Imported.</translation>
    </message>
    <message>
        <source>默认,没使用图章格式</source>
        <translation>Default, no seal format in use</translation>
    </message>
    <message>
        <source>文本解码失败!</source>
        <translation>The text could not be decoded.</translation>
    </message>
    <message>
        <source>不是普通文件</source>
        <translation>Not a regular file</translation>
    </message>
    <message>
        <source>内存不足</source>
        <translation>Not enough memory</translation>
    </message>
    <message>
        <source>文件太大,不能读取!</source>
        <translation>The file is too large to read: </translation>
    </message>
    <message>
        <source>文件读取失败!</source>
        <translation>Could not read the file: </translation>
    </message>
    <message>
        <source>文件保存失败!</source>
        <translation>Could not save the file: </translation>
    </message>
    <message>
        <source>图像保存失败!</source>
        <translation>Could not save the image: </translation>
    </message>
    <message>
        <source>文件删除失败</source>
        <translation>Could not delete the file:</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Notice</translation>
    </message>
    <message>
        <source>图像加载失败!</source>
        <translation>Could not load the image: </translation>
    </message>
    <message>
        <source>图像信息获取失败!</source>
        <translation>Could not read the image information: </translation>
    </message>
    <message>
        <source>获取图像参数失败!</source>
        <translation>Could not read the image parameters: </translation>
    </message>
    <message>
        <source>未知的图片类型!</source>
        <translation>Unknown picture type: </translation>
    </message>
    <message>
        <source>文件中图片序号不能小于0</source>
        <translation>The picture number in the file cannot be below 0</translation>
    </message>
    <message>
        <source>文件中图片序号不能大于或等于</source>
        <translation>The picture number in the file must be less than </translation>
    </message>
    <message>
        <source>文件不存在!</source>
        <translation>File not found: </translation>
    </message>
    <message>
        <source>文件不是合法的图像文件!</source>
        <translation>Not a valid image file: </translation>
    </message>
    <message>
        <source>所有支持类型</source>
        <translation>All supported types</translation>
    </message>
    <message>
        <source>文件过大</source>
        <translation>The file is too large</translation>
    </message>
    <message>
        <source>不是普通文件,不能替换</source>
        <translation>Not a regular file; it is not replaced</translation>
    </message>
    <message>
        <source>目录为空!</source>
        <translation>The folder name is empty.</translation>
    </message>
    <message>
        <source>目录不能被建立!</source>
        <translation>Could not create the folder:</translation>
    </message>
    <message>
        <source>左上</source>
        <translation>Top left</translation>
    </message>
    <message>
        <source>上中</source>
        <translation>Top centre</translation>
    </message>
    <message>
        <source>右上</source>
        <translation>Top right</translation>
    </message>
    <message>
        <source>左中</source>
        <translation>Middle left</translation>
    </message>
    <message>
        <source>居中</source>
        <translation>Centre</translation>
    </message>
    <message>
        <source>右中</source>
        <translation>Middle right</translation>
    </message>
    <message>
        <source>左下</source>
        <translation>Bottom left</translation>
    </message>
    <message>
        <source>下中</source>
        <translation>Bottom centre</translation>
    </message>
    <message>
        <source>右下</source>
        <translation>Bottom right</translation>
    </message>
    <message>
        <source>原始大小</source>
        <translation>Original size</translation>
    </message>
    <message>
        <source>适合页面</source>
        <translation>Fit to page</translation>
    </message>
    <message>
        <source>拉伸到页面</source>
        <translation>Stretch to page</translation>
    </message>
    <message>
        <source>指定大小</source>
        <translation>Specified size</translation>
    </message>
    <message>
        <source>图章生成失败!</source>
        <translation>The seal could not be generated.</translation>
    </message>
    <message>
        <source>只有保存为gif或png格式,图章才透明,继续?</source>
        <translation>Only GIF and PNG files keep the seal transparent. Continue?</translation>
    </message>
    <message>
        <source>存盘成功!</source>
        <translation>Saved.</translation>
    </message>
    <message>
        <source>正在生成图章,请等待......</source>
        <translation>Generating the seal, please wait......</translation>
    </message>
    <message>
        <source>图章尺寸过大!</source>
        <translation>The seal is too large.</translation>
    </message>
    <message>
        <source>图章尺寸无效!%1 x %2</source>
        <translation>Invalid seal size: %1 x %2</translation>
    </message>
    <message>
        <source>内存不足,图章不能生成!</source>
        <translation>Not enough memory to generate the seal.</translation>
    </message>
    <message>
        <source>1毫米=%1像素</source>
        <translation>1 mm = %1 pixels</translation>
    </message>
    <message>
        <source>字体1磅=%1像素=%2毫米</source>
        <translation>Font 1 pt = %1 pixels = %2 mm</translation>
    </message>
    <message>
        <source>%1号字体=%2像素=%3毫米</source>
        <translation>%1 pt font = %2 pixels = %3 mm</translation>
    </message>
    <message>
        <source>图像效果(高斯模糊、亮度、对比度、饱和度、海绵)只作用于位图,矢量图章中没有使用!</source>
        <translation>Image effects (Gaussian blur, brightness, contrast, saturation, sponge) work on pixels only; the vector seal is saved without them.</translation>
    </message>
    <message>
        <source>图章没有生成,不能保存矢量图章!</source>
        <translation>The seal has not been generated, so the vector seal cannot be saved.</translation>
    </message>
    <message>
        <source>他人在公共目录中的符号链接,不予跟随</source>
        <translation>A link another user placed in a shared folder is not followed</translation>
    </message>
    <message>
        <source>不能覆盖正在使用的文件:</source>
        <translation>Will not write over a file in use: </translation>
    </message>
    <message>
        <source>图像处理失败!</source>
        <translation>Could not process the image: </translation>
    </message>
    <message>
        <source>栩岚印坊 ver:7.71</source>
        <translation>QzStampora 7.71</translation>
    </message>
</context>
<context>
    <name>qzs::FormatCommands</name>
    <message>
        <source>设置透明时,底色不起作用!</source>
        <translation>The background colour has no effect while the seal is transparent.</translation>
    </message>
</context>
<context>
    <name>qzs::PreviewPane</name>
    <message>
        <source>缩放 %1 (适合窗口)</source>
        <translation>Zoom %1 (fit to window)</translation>
    </message>
    <message>
        <source>缩放 %1</source>
        <translation>Zoom %1</translation>
    </message>
</context>
<context>
    <name>qzs::SealController</name>
    <message>
        <source>警告</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>设置成功,退出程序!</source>
        <translation>The default settings are restored; the program closes now.</translation>
    </message>
    <message>
        <source>按清晰度缩放图章</source>
        <translation>Scale Seal to Resolution</translation>
    </message>
    <message>
        <source>图章的全部尺寸按新的图像dpi缩放:</source>
        <translation>Scale every size of the seal to the new image dpi:</translation>
    </message>
</context>
<context>
    <name>qzs::TPrintPanel</name>
    <message>
        <source>页边距(毫米)</source>
        <translation>Margins (mm)</translation>
    </message>
    <message>
        <source>左</source>
        <translation>Left</translation>
    </message>
    <message>
        <source>上</source>
        <translation>Top</translation>
    </message>
    <message>
        <source>右</source>
        <translation>Right</translation>
    </message>
    <message>
        <source>下</source>
        <translation>Bottom</translation>
    </message>
    <message>
        <source>位置和尺寸</source>
        <translation>Position and Size</translation>
    </message>
    <message>
        <source>位置</source>
        <translation>Position</translation>
    </message>
    <message>
        <source>尺寸</source>
        <translation>Size</translation>
    </message>
    <message>
        <source>宽(毫米)</source>
        <translation>Width (mm)</translation>
    </message>
    <message>
        <source>高(毫米)</source>
        <translation>Height (mm)</translation>
    </message>
    <message>
        <source>伽马</source>
        <translation>Gamma</translation>
    </message>
    <message>
        <source>输出PDF文件...</source>
        <translation>Export PDF...</translation>
    </message>
</context>
<context>
    <name>qzs::TPrintPreview</name>
    <message>
        <source>打印失败!</source>
        <translation>Printing failed.</translation>
    </message>
    <message>
        <source>图章打印</source>
        <translation>Print Seal</translation>
    </message>
</context>
<context>
    <name>qzs::Tf_about</name>
    <message>
        <source>关于......</source>
        <translation>About QzStampora</translation>
    </message>
    <message>
        <source>栩岚印坊</source>
        <translation>QzStampora</translation>
    </message>
    <message>
        <source>本软件仅供学习和制作示意图章之用,严禁用于伪造印章等任何违法活动,使用者须自行承担由此产生的一切法律责任。</source>
        <translation>Only for learning and illustrative seals. Forging seals or any other unlawful use is forbidden; users bear all legal responsibility.</translation>
    </message>
    <message>
        <source>栩岚软件工作室</source>
        <translation>Xulan Software Studio</translation>
    </message>
    <message>
        <source>自由软件,依照GPL-3.0-or-later发布</source>
        <translation>Free software under GPL-3.0-or-later</translation>
    </message>
    <message>
        <source>退出</source>
        <translation>Close</translation>
    </message>
</context>
<context>
    <name>qzs::Tf_gs_save</name>
    <message>
        <source>图章格式保存</source>
        <translation>Save Seal Format</translation>
    </message>
    <message>
        <source>格式序号</source>
        <translation>Format</translation>
    </message>
    <message>
        <source>格式名称</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>保存</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>请输入格式名称!</source>
        <translation>Please enter a name for the format.</translation>
    </message>
</context>
<context>
    <name>qzs::Tf_gsxz</name>
    <message>
        <source>退出</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>图章格式选择</source>
        <translation>Choose Seal Format</translation>
    </message>
    <message>
        <source>选择</source>
        <translation>Choose</translation>
    </message>
</context>
<context>
    <name>qzs::Tf_help</name>
    <message>
        <source>栩岚印坊 使用帮助</source>
        <translation>QzStampora Help</translation>
    </message>
    <message>
        <source>1. 问:为什么选了以&quot;@&quot;开头的字体,文字是横倒的?
   答:以&quot;@&quot;开头的是竖排字体,每个字都转了90度,一般用于竖排文字,做印章时请选不带&quot;@&quot;的字体。</source>
        <translation>1. Q: Why does the text lie on its side when I choose a font whose name starts with &quot;@&quot;?
   A: Fonts starting with &quot;@&quot; are for vertical writing: every character is turned by 90 degrees. For a seal, choose the font without the &quot;@&quot;.</translation>
    </message>
    <message>
        <source>2. 问:保存的印章怎样放到文字处理软件里?
   答:用&quot;插入图片&quot;插入保存的PNG或GIF文件,再把图片的环绕方式设为&quot;浮于文字上方&quot;,即可移到文字上。</source>
        <translation>2. Q: How do I put a saved seal into a word processor?
   A: Insert the saved PNG or GIF file with &quot;Insert Picture&quot;, then set the picture&apos;s text wrapping to &quot;In Front of Text&quot;; it can then be moved over the text.</translation>
    </message>
    <message>
        <source>3. 问:为什么PNG和GIF图章是透明的?
   答:这两种格式保存时白色作为透明色;PNG还可以在&quot;输出参数&quot;页设置透明度。</source>
        <translation>3. Q: Why are PNG and GIF seals transparent?
   A: These two formats are saved with white as the transparent colour; for PNG the opacity can also be set on the &quot;Output&quot; page.</translation>
    </message>
    <message>
        <source>4. 问:怎样保存我的设置?
   答:用&quot;文件&quot;菜单的&quot;保存为格式&quot;把整个印章设计存为一个格式(共99个),以后用&quot;调用格式&quot;取回。</source>
        <translation>4. Q: How do I keep my settings?
   A: &quot;Save as Format&quot; in the &quot;File&quot; menu stores the whole seal design as a format (there are 99); &quot;Load Format&quot; brings it back later.</translation>
    </message>
    <message>
        <source>5. 问:什么是V弧形?
   答:勾选&quot;V弧形&quot;后弧形文字从弧内读起,字脚朝外,适合印章下方的弧形编号。</source>
        <translation>5. Q: What is a V arc?
   A: With &quot;V arc&quot; ticked, the text along the arc reads from inside the arc with the feet of the characters outwards, as suits a number along the bottom of a seal.</translation>
    </message>
    <message>
        <source>6. 问:什么是强制文字外观?
   答:勾选后每个字按&quot;强制宽度&quot;、&quot;强制高度&quot;和&quot;强制字体粗细&quot;绘制,不受字体本身大小的限制。</source>
        <translation>6. Q: What does &quot;Force the letter shape&quot; do?
   A: When ticked, every character is drawn with the &quot;Forced width&quot;, &quot;Forced height&quot; and &quot;Forced font weight&quot;, whatever the size of the font itself.</translation>
    </message>
    <message>
        <source>7. 问:自定义文字怎样用?
   答:在&quot;自定义文字&quot;页选择一个文字(共99个),输入最多三个字,再设置位置、角度和字体。</source>
        <translation>7. Q: How are the custom texts used?
   A: On the &quot;Custom Text&quot; page choose one of the texts (there are 99), type up to three characters, then set its position, angle and font.</translation>
    </message>
    <message>
        <source>8. 问:打印机打出来的印章发虚怎么办?
   答:用&quot;按指定阀值对图章进行二值化保存&quot;,得到只有黑白两色的图章再打印。</source>
        <translation>8. Q: What if the printed seal comes out blurred?
   A: Use &quot;Save Binarized at Threshold&quot; to get a seal in black and white only, and print that.</translation>
    </message>
    <message>
        <source>9. 问:编号中的数字为什么要用全角?
   答:全角数字和汉字一样宽,排在弧形上更整齐;可以从&quot;全角数字&quot;页复制。</source>
        <translation>9. Q: Why should the digits of a number be full-width?
   A: Full-width digits are as wide as Chinese characters and line up more evenly along an arc; copy them from the &quot;Full-width Digits&quot; page.</translation>
    </message>
    <message>
        <source>栩岚印坊 软件许可协议</source>
        <translation>QzStampora Licence</translation>
    </message>
    <message>
        <source>本软件依照GNU通用公共许可证第3版或更新版本(GPL-3.0-or-later)发布。</source>
        <translation>This program is released under the GNU General Public License, version 3 or any later version (GPL-3.0-or-later).</translation>
    </message>
    <message>
        <source>1. 您可以自由地运行、复制、分发和修改本软件,但分发时须依照同一许可证提供源代码。</source>
        <translation>1. You may run, copy, distribute and change this program freely; whoever distributes it must provide its source code under the same licence.</translation>
    </message>
    <message>
        <source>2. 本软件按&quot;原样&quot;提供,不附带任何明示或暗示的担保。</source>
        <translation>2. This program is provided &quot;as is&quot;, without any warranty, express or implied.</translation>
    </message>
    <message>
        <source>3. 本软件只用于学习、演示和制作电子文档中的示意图章。不得用本软件伪造、变造国家机关、
   企业、事业单位、人民团体的印章,不得用于任何违法用途;由此产生的一切法律责任由使用者承担。</source>
        <translation>3. This program is only for learning, demonstration and illustrative seals in electronic documents. It must not be used to forge or alter the seals of
   state organs, companies, public institutions or associations, nor for any unlawful purpose; the user bears all legal liability arising from such use.</translation>
    </message>
    <message>
        <source>公章尺寸大小规定(参考)</source>
        <translation>Sizes of official seals (for reference)</translation>
    </message>
    <message>
        <source>1. 国务院:圆形,直径6厘米,中央刊国徽,国徽外刊机关名称,自左而右环行。宋体。</source>
        <translation>1. State Council: round, 6 cm across, the national emblem in the centre, the name of the organ around the emblem, running clockwise from the left. Song typeface.</translation>
    </message>
    <message>
        <source>2. 国务院各部委:圆形,直径5厘米,中央刊国徽,机关名称自左而右环行。宋体。</source>
        <translation>2. Ministries and commissions of the State Council: round, 5 cm across, the national emblem in the centre, the name of the organ running clockwise from the left. Song typeface.</translation>
    </message>
    <message>
        <source>3. 省、自治区、直辖市人民政府:圆形,直径5厘米,中央刊国徽。宋体。</source>
        <translation>3. People&apos;s governments of provinces, autonomous regions and municipalities: round, 5 cm across, the national emblem in the centre. Song typeface.</translation>
    </message>
    <message>
        <source>4. 地、市、县人民政府:圆形,直径4.5厘米,中央刊国徽。宋体。</source>
        <translation>4. People&apos;s governments of prefectures, cities and counties: round, 4.5 cm across, the national emblem in the centre. Song typeface.</translation>
    </message>
    <message>
        <source>5. 乡、镇人民政府:圆形,直径4.2厘米,中央刊国徽。宋体。</source>
        <translation>5. People&apos;s governments of townships and towns: round, 4.2 cm across, the national emblem in the centre. Song typeface.</translation>
    </message>
    <message>
        <source>6. 国家机关的内设机构:圆形,直径4.2厘米,中央刊五角星,五角星外刊名称,边宽0.1厘米。宋体。</source>
        <translation>6. Internal bodies of state organs: round, 4.2 cm across, a five-pointed star in the centre, the name around the star, a border 0.1 cm wide. Song typeface.</translation>
    </message>
    <message>
        <source>7. 企业、事业单位:圆形,直径不得大于4.2厘米,中央刊五角星,五角星直径1.4厘米,
   名称自左而右环行或名称前段自左而右环行、后段自左而右横行,边宽0.12厘米。宋体。</source>
        <translation>7. Companies and public institutions: round, at most 4.2 cm across, a five-pointed star 1.4 cm across in the centre,
   the name running clockwise from the left, or its first part so and its last part in a straight line from left to right; a border 0.12 cm wide. Song typeface.</translation>
    </message>
    <message>
        <source>8. 社会团体:圆形,直径4.2厘米,中央刊五角星。宋体。</source>
        <translation>8. Social organisations: round, 4.2 cm across, a five-pointed star in the centre. Song typeface.</translation>
    </message>
    <message>
        <source>9. 民办非企业单位:圆形,直径4.2厘米,中央刊五角星。宋体。</source>
        <translation>9. Private non-enterprise units: round, 4.2 cm across, a five-pointed star in the centre. Song typeface.</translation>
    </message>
    <message>
        <source>10. 专用章(合同专用章、财务专用章等):圆形或椭圆形,名称环行,用途横行于五角星下方。宋体。</source>
        <translation>10. Special-purpose seals (contract seals, finance seals and the like): round or oval, the name around the edge, the purpose in a straight line below the star. Song typeface.</translation>
    </message>
    <message>
        <source>文件不能被建立!</source>
        <translation>Could not create the file:</translation>
    </message>
    <message>
        <source>帮助</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>另存为</source>
        <translation>Save As...</translation>
    </message>
    <message>
        <source>退出</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>保存成功!</source>
        <translation>Saved.</translation>
    </message>
</context>
<context>
    <name>qzs::Tf_main</name>
    <message>
        <source>编辑(&amp;E)</source>
        <translation>&amp;Edit</translation>
    </message>
    <message>
        <source>撤销</source>
        <translation>Undo</translation>
    </message>
    <message>
        <source>重做</source>
        <translation>Redo</translation>
    </message>
    <message>
        <source>放大预览</source>
        <translation>Zoom In</translation>
    </message>
    <message>
        <source>缩小预览</source>
        <translation>Zoom Out</translation>
    </message>
    <message>
        <source>实际像素</source>
        <translation>Actual Pixels</translation>
    </message>
    <message>
        <source>适合窗口</source>
        <translation>Fit to Window</translation>
    </message>
    <message>
        <source>栩岚印坊: 在右侧设置印章参数,左侧即时预览;文件菜单保存图章或保存为格式。</source>
        <translation>QzStampora: set up the seal on the right, watch it on the left; save it from the File menu.</translation>
    </message>
    <message>
        <source>文字%1</source>
        <translation>Text %1</translation>
    </message>
    <message>
        <source>一、在右侧&quot;输出参数&quot;页设置图像dpi、旋转角度和透明度。
二、在&quot;边框&quot;页选择边框类型,输入边框的宽度和高度(毫米)及线宽(像素)。
三、主弧形文字在窗口左下角的输入框中输入;副弧形文字在各自的页中输入。
四、&quot;副文&quot;页可以放七行直排文字,&quot;自定义文字&quot;页可以放99个短文字。
五、预览下方的页设置五星、外部图片和八条直线。
六、每改一个参数,左侧的预览立即刷新;取消&quot;实时刷新界面&quot;后不再刷新。
七、用&quot;文件&quot;菜单的&quot;保存图章&quot;保存为PNG、BMP、JPG、GIF或TIF图片,
    用&quot;保存为格式&quot;把整个印章设计存为一个格式,以后用&quot;调用格式&quot;取回。
</source>
        <translation>1. Set the image dpi, the rotation angle and the opacity on the &quot;Output&quot; page on the right.
2. On the &quot;Frames&quot; page choose the frame type and enter its width and height (mm) and line width (pixels).
3. The main arc text goes into the box at the bottom left; the sub-arc texts go on their own pages.
4. The &quot;Sub-texts&quot; page holds seven straight texts, the &quot;Custom Text&quot; page 99 short texts.
5. The pages under the preview set the stars, the external picture and eight straight lines.
6. The preview on the left follows every change at once; with &quot;Refresh while editing&quot; off it waits.
7. &quot;Save Seal&quot; in the &quot;File&quot; menu saves a PNG, BMP, JPG, GIF or TIF picture;
   &quot;Save as Format&quot; keeps the whole design as a format, and &quot;Load Format&quot; brings it back.
</translation>
    </message>
    <message>
        <source>ver:7.71
  外部图片可以缩放和旋转;
  增加自定义文字(99个);
  增加按指定阀值二值化保存;
  格式文件可以另存和导入。
</source>
        <translation>ver:7.71
  External pictures can be scaled and turned;
  custom texts (99 of them);
  saving binarized at a chosen threshold;
  format stores can be exported and imported.
</translation>
    </message>
    <message>
        <source>查看图章示例</source>
        <translation>Sample Seals</translation>
    </message>
    <message>
        <source>退出</source>
        <translation>Quit</translation>
    </message>
    <message>
        <source>图章预览</source>
        <translation>Seal Preview</translation>
    </message>
    <message>
        <source>图章示例</source>
        <translation>Sample Seals</translation>
    </message>
    <message>
        <source>使用说明</source>
        <translation>Instructions</translation>
    </message>
    <message>
        <source>全角数字</source>
        <translation>Full-width Digits</translation>
    </message>
    <message>
        <source>更新列表</source>
        <translation>Version History</translation>
    </message>
    <message>
        <source>如果使用中有问题,请先看帮助</source>
        <translation>In case of trouble, please read the help first</translation>
    </message>
    <message>
        <source>输出参数</source>
        <translation>Output</translation>
    </message>
    <message>
        <source>边框</source>
        <translation>Frames</translation>
    </message>
    <message>
        <source>弧形文字</source>
        <translation>Arc Texts</translation>
    </message>
    <message>
        <source>副文</source>
        <translation>Sub-texts</translation>
    </message>
    <message>
        <source>特效</source>
        <translation>Effects</translation>
    </message>
    <message>
        <source>自定义文字</source>
        <translation>Custom Text</translation>
    </message>
    <message>
        <source>生成图章</source>
        <translation>Generate Seal</translation>
    </message>
    <message>
        <source>软件路径</source>
        <translation>Program folder</translation>
    </message>
    <message>
        <source>双击打开路径所在目录</source>
        <translation>Double-click to open the folder</translation>
    </message>
    <message>
        <source>文件(&amp;F)</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>保存图章</source>
        <translation>Save Seal</translation>
    </message>
    <message>
        <source>打印图章</source>
        <translation>Print Seal</translation>
    </message>
    <message>
        <source>按指定阀值对图章进行二值化保存</source>
        <translation>Save Binarized at Threshold</translation>
    </message>
    <message>
        <source>调用格式</source>
        <translation>Load Format</translation>
    </message>
    <message>
        <source>保存为格式</source>
        <translation>Save as Format</translation>
    </message>
    <message>
        <source>格式文件另存</source>
        <translation>Export Format Store</translation>
    </message>
    <message>
        <source>导入格式文件</source>
        <translation>Import Format Store</translation>
    </message>
    <message>
        <source>格式(&amp;O)</source>
        <translation>F&amp;ormat</translation>
    </message>
    <message>
        <source>底色</source>
        <translation>Background Colour</translation>
    </message>
    <message>
        <source>边框颜色</source>
        <translation>Frame Colour</translation>
    </message>
    <message>
        <source>线颜色</source>
        <translation>Line Colour</translation>
    </message>
    <message>
        <source>弧形文字字体</source>
        <translation>Arc Text Font</translation>
    </message>
    <message>
        <source>副文文字字体</source>
        <translation>Sub-text Font</translation>
    </message>
    <message>
        <source>实心五星字体</source>
        <translation>Solid Star Font</translation>
    </message>
    <message>
        <source>空心五星字体</source>
        <translation>Hollow Star Font</translation>
    </message>
    <message>
        <source>自定义文字字体</source>
        <translation>Custom Text Font</translation>
    </message>
    <message>
        <source>五星颜色</source>
        <translation>Star Colour</translation>
    </message>
    <message>
        <source>弧形文字颜色</source>
        <translation>Arc Text Colour</translation>
    </message>
    <message>
        <source>副文文字颜色</source>
        <translation>Sub-text Colour</translation>
    </message>
    <message>
        <source>自定义文字颜色</source>
        <translation>Custom Text Colour</translation>
    </message>
    <message>
        <source>五星/边框/线/弧形文字/副文/自定义文字颜色</source>
        <translation>Colour of Stars, Frames, Lines, Arc Texts, Sub-texts and Custom Texts</translation>
    </message>
    <message>
        <source>按清晰度缩放图章...</source>
        <translation>Scale Seal to Resolution...</translation>
    </message>
    <message>
        <source>系统(&amp;S)</source>
        <translation>&amp;System</translation>
    </message>
    <message>
        <source>不使用皮肤外观</source>
        <translation>No Skin</translation>
    </message>
    <message>
        <source>生成桌面快捷图标</source>
        <translation>Create Desktop Shortcut</translation>
    </message>
    <message>
        <source>恢复默认设置</source>
        <translation>Restore Defaults</translation>
    </message>
    <message>
        <source>帮助(&amp;H)</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>帮助</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>印章知识</source>
        <translation>Seal Reference</translation>
    </message>
    <message>
        <source>软件许可协议</source>
        <translation>Licence</translation>
    </message>
    <message>
        <source>关于</source>
        <translation>About</translation>
    </message>
    <message>
        <source>语言/Language</source>
        <translation>Language</translation>
    </message>
    <message>
        <source>自动/Automatic</source>
        <translation>Automatic</translation>
    </message>
    <message>
        <source>公章尺寸大小规定</source>
        <translation>Official Seal Sizes</translation>
    </message>
    <message>
        <source>显示位置类型</source>
        <translation>Position</translation>
    </message>
    <message>
        <source>图片文件</source>
        <translation>Picture file</translation>
    </message>
    <message>
        <source>图章输出参数设置</source>
        <translation>Seal Output Settings</translation>
    </message>
    <message>
        <source>随清晰度缩放</source>
        <translation>Scale with dpi</translation>
    </message>
    <message>
        <source>改变图像dpi时,图章的全部尺寸(像素)随之缩放,图章样子不变</source>
        <translation>When the image dpi changes, every size of the seal in pixels changes with it and the seal keeps its look</translation>
    </message>
    <message>
        <source>双击选择条纹图片</source>
        <translation>Double-click to choose a pattern picture</translation>
    </message>
    <message>
        <source>主边框</source>
        <translation>Main Frame</translation>
    </message>
    <message>
        <source>副边框%1</source>
        <translation>Sub-frame %1</translation>
    </message>
    <message>
        <source>文字见左下角的输入框</source>
        <translation>The text is in the box at the bottom left</translation>
    </message>
    <message>
        <source>文字字体</source>
        <translation>Text Font</translation>
    </message>
    <message>
        <source>文字颜色</source>
        <translation>Text Colour</translation>
    </message>
    <message>
        <source>主弧形</source>
        <translation>Main Arc</translation>
    </message>
    <message>
        <source>副弧形%1</source>
        <translation>Sub-arc %1</translation>
    </message>
    <message>
        <source>副文%1</source>
        <translation>Sub-text %1</translation>
    </message>
    <message>
        <source>马赛克/柔化</source>
        <translation>Mosaic/Soften</translation>
    </message>
    <message>
        <source>图像透明度</source>
        <translation>Image Opacity</translation>
    </message>
    <message>
        <source>字体</source>
        <translation>Font</translation>
    </message>
    <message>
        <source>实心五星</source>
        <translation>Solid Star</translation>
    </message>
    <message>
        <source>空心五星</source>
        <translation>Hollow Star</translation>
    </message>
    <message>
        <source>外部图片</source>
        <translation>External Picture</translation>
    </message>
    <message>
        <source>线%1</source>
        <translation>Line %1</translation>
    </message>
</context>
<context>
    <name>qzs::Tf_mosaic</name>
    <message>
        <source>正在处理,请少等......</source>
        <translation>Working, please wait......</translation>
    </message>
    <message>
        <source>处理完毕</source>
        <translation>Done</translation>
    </message>
    <message>
        <source>处理已取消</source>
        <translation>Cancelled</translation>
    </message>
    <message>
        <source>马赛克/柔化特效处理</source>
        <translation>Mosaic and Soften Effects</translation>
    </message>
    <message>
        <source>打开图片</source>
        <translation>Open Picture</translation>
    </message>
    <message>
        <source>还原图片</source>
        <translation>Restore Picture</translation>
    </message>
    <message>
        <source>透明</source>
        <translation>Transparent</translation>
    </message>
    <message>
        <source>二值化阀值</source>
        <translation>Binarize at</translation>
    </message>
    <message>
        <source>保存图片</source>
        <translation>Save Picture</translation>
    </message>
    <message>
        <source>保存图片并退出</source>
        <translation>Save and Close</translation>
    </message>
    <message>
        <source>退出</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>马赛克处理</source>
        <translation>Mosaic</translation>
    </message>
    <message>
        <source>柔化处理</source>
        <translation>Soften</translation>
    </message>
    <message>
        <source>马赛克次数</source>
        <translation>Mosaic passes</translation>
    </message>
    <message>
        <source>块大小</source>
        <translation>Block size</translation>
    </message>
    <message>
        <source>杂点比例</source>
        <translation>Noise ratio</translation>
    </message>
    <message>
        <source>柔化系数</source>
        <translation>Softening factor</translation>
    </message>
    <message>
        <source>做旧</source>
        <translation>Age</translation>
    </message>
    <message>
        <source>换一个</source>
        <translation>Try Another</translation>
    </message>
    <message>
        <source>撤销做旧</source>
        <translation>Undo Age</translation>
    </message>
    <message>
        <source>做旧强度</source>
        <translation>Age strength</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>qzs::Tf_samples</name>
    <message>
        <source>图章示例</source>
        <translation>Sample Seals</translation>
    </message>
    <message>
        <source>双击一个示例, 或选中后按&quot;使用此样式&quot;, 把它调入设计界面。</source>
        <translation>Double-click a sample, or select it and press &quot;Use This Style&quot;, to load it into the designer.</translation>
    </message>
    <message>
        <source>使用此样式</source>
        <translation>Use This Style</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>Close</translation>
    </message>
</context>
<context>
    <name>qzs::Tf_tmd</name>
    <message>
        <source>透明</source>
        <translation>Opacity</translation>
    </message>
    <message>
        <source>打开图片</source>
        <translation>Open Picture</translation>
    </message>
    <message>
        <source>保存调整后图片</source>
        <translation>Save Adjusted Picture</translation>
    </message>
    <message>
        <source>设置</source>
        <translation>Apply</translation>
    </message>
    <message>
        <source>图片</source>
        <translation>Pictures</translation>
    </message>
</context>
</TS>
