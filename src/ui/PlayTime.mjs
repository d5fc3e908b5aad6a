// A play position or a duration in seconds as the players show it: "m:ss", or "h:mm:ss" from
// an hour on; a negative time reads as 0.
export function text(seconds) {
    const s = Math.max(0, Math.floor(seconds))
    const h = Math.floor(s / 3600)
    const m = Math.floor(s / 60) % 60
    const ss = String(s % 60).padStart(2, "0")
    return h > 0 ? h + ":" + String(m).padStart(2, "0") + ":" + ss : m + ":" + ss
}
