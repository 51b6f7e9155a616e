/* String handling: copying, comparing, reversing, number formatting and
 * parsing, tokenising, searching and a word-frequency count. */
#include "support/prog.h"

/* Copies s into d up to and including the terminating zero, which the assignment inside the loop
   condition stores before the loop stops, and returns the start of d. */
static char *str_cpy(char *d, const char *s)
{
    char *r = d;
    while ((*d++ = *s++))
        ;
    return r;
}

/* Walks both strings while a has characters and they agree. The bytes are compared as u8, so
   characters above 127 sort after ASCII rather than as negatives. For example, "abc" against "ab"
   stops at 'c' against the zero and returns 99. */
static int str_cmp(const char *a, const char *b)
{
    while (*a && *a == *b) {
        a++;
        b++;
    }
    return (u8)*a - (u8)*b;
}

/* Starts the copy at d's terminating zero, so d must already hold a string and have room for both. */
static char *str_cat(char *d, const char *s)
{
    str_cpy(d + strlen(d), s);
    return d;
}

/* Swaps from both ends toward the middle; for lengths 0 and 1, j starts at or below i and nothing
   moves. */
static void str_rev(char *s)
{
    int n = (int)strlen(s);
    for (int i = 0, j = n - 1; i < j; i++, j--) {
        char t = s[i]; s[i] = s[j]; s[j] = t;
    }
}

/* Collects digits least significant first, adds the sign and then reverses the whole buffer. For
   example, -42 in base 16 builds "a2-" and reverses it to "-2a". The digit string limits base to
   2..36. In base 2, -2147483648 needs 32 digits, a sign and a zero: 34 bytes. */
static char *fmt_int(char *buf, s32 v, int base)
{
    char *p = buf;
    /* Negating in unsigned arithmetic keeps -2147483648 representable: 0u - 0x80000000 is
       0x80000000. */
    u32 u = v < 0 ? 0u - (u32)v : (u32)v;
    /* The do/while emits at least one digit, so zero becomes "0". */
    do {
        *p++ = "0123456789abcdefghijklmnopqrstuvwxyz"[u % (u32)base];
        u /= (u32)base;
    } while (u);
    if (v < 0)
        *p++ = '-';
    *p = 0;
    str_rev(buf);
    return buf;
}

/* Skips spaces, takes at most one minus and stops at the first non-digit; input with no digits
   gives 0. For example, "  -12345" gives sign -1 and v 12345. */
static s32 parse_int(const char *s)
{
    s32 sign = 1, v = 0;
    while (*s == ' ') s++;
    if (*s == '-') { sign = -1; s++; }
    while (*s >= '0' && *s <= '9')
        v = v * 10 + (*s++ - '0');
    return sign * v;
}

/* Tries each start position in hay with memcmp over the needle's length and returns the first
   match, or null once hay's zero is reached. */
static const char *str_str(const char *hay, const char *needle)
{
    size_t n = strlen(needle);
    for (; *hay; hay++)
        if (memcmp(hay, needle, n) == 0)
            return hay;
    return 0;
}

/* ASCII only: 32 is the distance from 'a' to 'A'; all other characters pass through. */
static char to_upper(char c) { return (c >= 'a' && c <= 'z') ? (char)(c - 32) : c; }

/* Word table: up to MAXW distinct words of at most 15 characters. s_freq runs parallel to s_words,
   and s_nwords counts the entries in use. */
#define MAXW 32
static char s_words[MAXW][16];
static int s_freq[MAXW];
static int s_nwords;

/* Truncates the word to 15 characters so tmp has room for the zero, then searches linearly. A word
   not yet in the table is added only while there is room; later new words are not counted. */
static void count_word(const char *w, int len)
{
    char tmp[16];
    if (len > 15) len = 15;
    memcpy(tmp, w, (size_t)len);
    tmp[len] = 0;
    for (int i = 0; i < s_nwords; i++)
        if (str_cmp(s_words[i], tmp) == 0) {
            s_freq[i]++;
            return;
        }
    if (s_nwords < MAXW) {
        str_cpy(s_words[s_nwords], tmp);
        s_freq[s_nwords++] = 1;
    }
}

int main(void)
{
    char buf[128], num[40];
    str_cpy(buf, "Hello");
    str_cat(buf, ", ");
    str_cat(buf, "world");
    out_str(buf); out_nl();
    out_kv("length", (s32)strlen(buf));
    str_rev(buf);
    out_str(buf); out_nl();
    /* Runs after the reversal, so this prints "DLROW ,OLLEH". */
    for (char *p = buf; *p; p++) *p = to_upper(*p);
    out_str(buf); out_nl();
    /* Each comparison result is reduced to 0 or 1, so only the sign of str_cmp is printed, not its
       value. */
    out_kv("cmp abc abd", str_cmp("abc", "abd") < 0);
    out_kv("cmp abc ab", str_cmp("abc", "ab") > 0);
    out_kv("cmp same", str_cmp("same", "same"));
    /* -2147483647 - 1 spells the smallest s32, because 2147483648 alone does not fit in a 32-bit
       long. */
    static const s32 nums[] = { 0, 7, -42, 65535, -2147483647 - 1, 2147483647, 1000000 };
    for (unsigned i = 0; i < sizeof nums / sizeof nums[0]; i++) {
        out_str(fmt_int(num, nums[i], 10)); out_char(' ');
        out_str(fmt_int(num, nums[i], 16)); out_char(' ');
        out_str(fmt_int(num, nums[i], 2)); out_char(' ');
        out_str(fmt_int(num, nums[i], 36)); out_nl();
    }
    out_kv("parse", parse_int("  -12345"));
    out_kv("parse2", parse_int("987654321"));
    static const char text[] = "the cat and the dog and the bird saw the cat";
    const char *f = str_str(text, "dog");
    /* The offset is the match's position in text: "dog" starts at 16. */
    out_kv("find dog", f ? (s32)(f - text) : -1);
    f = str_str(text, "cow");
    out_kv("find cow", f ? (s32)(f - text) : -1);
    /* Skips runs of spaces, marks the word start and advances to the next space or the end. The p
       > w test drops the empty word that trailing spaces would give. */
    const char *p = text;
    while (*p) {
        while (*p == ' ') p++;
        const char *w = p;
        while (*p && *p != ' ') p++;
        if (p > w) count_word(w, (int)(p - w));
    }
    /* Words appear in first-seen order: the=4 cat=2 and=2 dog=1 bird=1 saw=1. */
    for (int i = 0; i < s_nwords; i++) {
        out_str(s_words[i]); out_char('='); out_dec(s_freq[i]); out_char(' ');
    }
    out_nl();
    return 0;
}
