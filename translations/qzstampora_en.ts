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
        <source>qzstampora-cli batch --store FILE --slot N --csv FILE --out-dir DIR [--ext png]
</source>
        <translation>qzstampora-cli batch --store FILE --slot N --csv FILE --out-dir DIR [--ext png]
</translation>
    </message>
    <message>
        <source>renders one seal per CSV row (UTF-8 or GBK; the separator is &quot;,&quot;, &quot;;&quot; or a
tab, as the header line shows). The first column names each file; its heading
is free, or a key that is applied too. Other headings are keys as for --set.
A CSV that cannot be parsed is refused whole, naming the row. Refused or failed
rows are reported by row number (exit 1). --ext is a type as for render.
</source>
        <translation>renders one seal per CSV row (UTF-8 or GBK; the separator is &quot;,&quot;, &quot;;&quot; or a
tab, as the header line shows). The first column names each file; its heading
is free, or a key that is applied too. Other headings are keys as for --set.
A CSV that cannot be parsed is refused whole, naming the row. Refused or failed
rows are reported by row number (exit 1). --ext is a type as for render.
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
</context>
<context>
    <name>qzs::Tf_help</name>
    <message>
        <source>栩岚印坊 使用帮助</source>
        <translation>栩岚印坊 (QzStampora) Help</translation>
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
   A: Use &quot;Save Binarized at Threshold&quot; to get a seal of two colours only and print that.</translation>
    </message>
    <message>
        <source>9. 问:编号中的数字为什么要用全角?
   答:全角数字和汉字一样宽,排在弧形上更整齐;可以从&quot;全角数字&quot;页复制。</source>
        <translation>9. Q: Why should the digits of a number be full-width?
   A: Full-width digits are as wide as Chinese characters and line up more evenly along an arc; copy them from the &quot;Full-width Digits&quot; page.</translation>
    </message>
    <message>
        <source>栩岚印坊 软件许可协议</source>
        <translation>栩岚印坊 (QzStampora) Licence</translation>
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
</context>
</TS>
