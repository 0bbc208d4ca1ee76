// Texts cross into the core as UTF-8. The conversion would pair a lone
// surrogate with the next character and swallow it, so such text is made
// well-formed first.
const LONE_SURROGATE = /[\uD800-\uDBFF](?![\uDC00-\uDFFF])|(?<![\uD800-\uDBFF])[\uDC00-\uDFFF]/g;

export function wellFormed(text: string): string {
  // The native test is instant; the pattern costs ~20 ms on a stored record.
  const nativ = (text as { isWellFormed?: () => boolean }).isWellFormed;
  if (nativ && nativ.call(text)) return text;
  return text.replace(LONE_SURROGATE, "\uFFFD");
}

/** Any value as a well-formed text (null and undefined give ""). */
export function metin(value: unknown): string {
  if (value === null || value === undefined) return "";
  return wellFormed(String(value));
}
