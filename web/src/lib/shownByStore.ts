/**
 * Runs a store action whose failure the store has already put on screen (as its issue): a rejection, or a
 * refusal thrown at once, goes no further than a trace in the log. Answers whether the action went through.
 * Only for such actions: a failure nobody shows must reach someone who does.
 */
export async function shownByStore(action: () => unknown): Promise<boolean> {
  try {
    await action();
    return true;
  } catch (failure) {
    // A trace for whoever reads the log, not a warning: the user has been told already.
    console.debug("[Tessary] a failure its store has shown:", failure);
    return false;
  }
}
