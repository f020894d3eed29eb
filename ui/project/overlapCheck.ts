// The overlap check. (Being built: the signature others code against.)

/** Finds identical parts lying on each other and selects them; resolves with their number. */
export function checkOverlap(options: { silentWhenNone: boolean }): Promise<number> {
  return Promise.resolve(options.silentWhenNone ? 0 : 0);
}
