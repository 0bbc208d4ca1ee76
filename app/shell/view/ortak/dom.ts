// The one way the page creates elements: text always goes in as text, so
// nothing read from a file can become markup.
export function el<K extends keyof HTMLElementTagNameMap>(
  tag: K,
  text?: string,
  attrs?: Record<string, string>,
): HTMLElementTagNameMap[K] {
  const node = document.createElement(tag);
  if (text !== undefined) node.textContent = text;
  if (attrs) for (const [name, value] of Object.entries(attrs)) node.setAttribute(name, value);
  return node;
}

/** An element built from children (nodes or plain text, never markup). */
export function kutu<K extends keyof HTMLElementTagNameMap>(
  tag: K,
  attrs: Record<string, string> | null,
  ...children: (Node | string | null | undefined | false)[]
): HTMLElementTagNameMap[K] {
  const node = el(tag, undefined, attrs ?? undefined);
  for (const child of children) if (child) node.append(child);
  return node;
}

/** A button with a click action. */
export function dugme(text: string, eylem: () => void, attrs?: Record<string, string>): HTMLButtonElement {
  const b = el("button", text, { type: "button", ...attrs });
  // Destructive actions are marked by their "×"; square icon buttons are not.
  if (text.startsWith("×") && !b.classList.contains("kare")) b.classList.add("tehlike");
  b.addEventListener("click", eylem);
  return b;
}

/** The element with that id; the page's markup guarantees it. */
export function bul<T extends HTMLElement = HTMLElement>(id: string): T {
  const node = document.getElementById(id);
  if (!node) throw new Error(`#${id} yok`);
  return node as T;
}
