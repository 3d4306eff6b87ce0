# Sourced by the benchmark scripts of this folder that write long numerals.
#
#   numeral_digits N K   prints N digits, the first not 0: a block of a
#                        thousand pseudo-random digits drawn from the start
#                        value K, repeated; each K gives its own digits.
numeral_digits() {
  awk -v n="$1" -v start="$2" 'BEGIN {
    x = start; body = ""
    for (i = 0; i < 1000; i++) { x = (x * 69069 + 1) % 4294967296; body = body int(x / 65536) % 10 }
    body = (start % 9 + 1) body
    while (length(body) < n) body = body body
    printf "%s", substr(body, 1, n)
  }'
}
