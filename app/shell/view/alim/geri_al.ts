// Ctrl+Z (Cmd+Z) takes the last step back, except while the user types.
import { sonucuGoster, type Uygulama } from "../uygulama";

function yaziyor(hedef: EventTarget | null): boolean {
  if (!(hedef instanceof HTMLElement)) return false;
  if (hedef.isContentEditable) return true;
  if (hedef instanceof HTMLTextAreaElement || hedef instanceof HTMLSelectElement) return true;
  return hedef instanceof HTMLInputElement && !["checkbox", "radio", "button", "submit", "file"].includes(hedef.type);
}

export function geriAlKur(app: Uygulama): void {
  document.addEventListener("keydown", (e) => {
    if (e.key.toLowerCase() !== "z" || !(e.ctrlKey || e.metaKey) || e.shiftKey || e.altKey) return;
    if (yaziyor(e.target)) return;
    e.preventDefault();
    sonucuGoster(app, app.oturum.dosya.geriAl(), () => app.render());
  });
}
