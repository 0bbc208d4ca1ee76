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
