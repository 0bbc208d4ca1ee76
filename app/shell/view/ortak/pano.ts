// The clipboard: the asynchronous interface first, then a temporary text
// field for browsers or pages that refuse it.
function alanlaKopyala(text: string): boolean {
  const alan = document.createElement("textarea");
  alan.value = text;
  alan.setAttribute("readonly", "");
  alan.style.position = "fixed";
  alan.style.opacity = "0";
  document.body.append(alan);
  alan.select();
  try {
    return document.execCommand("copy");
  } catch {
    return false;
  } finally {
    alan.remove();
  }
}

/** Puts `text` on the clipboard; false when neither way worked. */
export async function panoyaYaz(text: string): Promise<boolean> {
  try {
    if (navigator.clipboard?.writeText) {
      await navigator.clipboard.writeText(text);
      return true;
    }
  } catch {
    // Refused (no permission, no focus): the text field may still do.
  }
  return alanlaKopyala(text);
}
