// The typed facade over the core. Operation names are the engine's own; the
// page calls only these, never the raw module.

/** The raw module that the core's WebAssembly build exposes. */
export interface LorvekCore {
  norm(text: string): string;
}

export interface Drv {
  /** Normalised text key of a text; null and undefined give "". */
  norm(text: string | null | undefined): string;
}

const LONE_SURROGATE = /[\uD800-\uDBFF](?![\uDC00-\uDFFF])|(?<![\uD800-\uDBFF])[\uDC00-\uDFFF]/g;

// Texts cross into the core as UTF-8. The conversion would pair a lone
// surrogate with the next character and swallow it, so such text is made
// well-formed first.
function wellFormed(text: string): string {
  return text.replace(LONE_SURROGATE, "\uFFFD");
}

export function drvOlustur(core: LorvekCore): Drv {
  return Object.freeze({
    norm: (text: string | null | undefined) =>
      text == null ? "" : core.norm(wellFormed(String(text))),
  });
}
