// Handing the page back between the slices of a long piece of work.

/** Hands the page back for a moment: a message task, never held back like a nested timer. */
export function birak(): Promise<void> {
  return new Promise((resolve) => {
    const kanal = new MessageChannel();
    kanal.port1.onmessage = () => resolve();
    kanal.port2.postMessage(null);
  });
}
