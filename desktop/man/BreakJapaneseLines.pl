# Reads a manual page in troff and lets troff break its Japanese lines where Japanese text
# breaks without spaces: an optional break (\:) between two CJK characters, except before
# closing marks, the long-vowel mark and small kana, and after opening brackets; and after a
# comma or full stop that a change of font follows. Titles and headings stay as they are, and
# so does the first section, the page's name line: the manual's indexers (lexgrog, mandb) take
# its text as it stands for the page's description.
use utf8;
my $cjk = qr/[\x{3000}-\x{30FF}\x{3400}-\x{9FFF}\x{FF00}-\x{FFEF}]/;
my $noStart = qr/[、。，．）」』】〉》ー・ぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮヵヶ！？：；]/;
my $noEnd = qr/[（「『【〈《]/;
our ($sections, $inName);
$inName = !$sections++ if /^\.SH/;
unless ($inName || /^\.(TH|SH|SS)/) {
    s/(?<!$noEnd)(?<=$cjk)(?=$cjk)(?!$noStart)/\\:/g;
    s/([、。])(?=\\f)/$1\\:/g;
}
